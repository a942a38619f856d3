#pragma once
// The sound output: the levels of the two channels and the master level, changes of the device, and the program's clips.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.

class TSoundPort {
public:
    virtual ~TSoundPort() = default;
};
