#pragma once
// The global keys: holding and freeing a combination, and the press of one of the program's commands.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.

class TKeysPort {
public:
    virtual ~TKeysPort() = default;
};
