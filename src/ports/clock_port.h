#pragma once
// The clock: the local time, the time zone and the one clock timer.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.

class TClockPort {
public:
    virtual ~TClockPort() = default;
};
