#pragma once
// The session and the machine: ending or restarting it, keeping it awake, setting its clock, the CD door.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.

class TSessionPort {
public:
    virtual ~TSessionPort() = default;
};
