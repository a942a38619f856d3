#pragma once
// Files: the settings file read whole and written atomically, and the program's paths.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.

class TFilesPort {
public:
    virtual ~TFilesPort() = default;
};
