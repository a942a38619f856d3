#pragma once
// The processes of one program: the one whose window the user works in and
// those it started (a browser plays from its child processes), found from
// the system's list of processes and their parents.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

struct TProcessEntry {
    uint32_t Id = 0;
    uint32_t Parent = 0; // the process that started it, which may have ended since
};

// The system's processes as the program routing asks after them: the
// system's own (SystemProcesses) or a fake.
class TProcessTable {
public:
    virtual ~TProcessTable() = default;
    // Every process running now.
    virtual std::vector<TProcessEntry> List() = 0;
    // When Id started, in the system's 100-nanosecond units; 0 when it runs
    // no more or the system does not tell.
    virtual uint64_t Started(uint32_t Id) = 0;
    // Whether the process that started at Started (0: not known) still runs
    // as Id; a number used again by a later process is not it.
    virtual bool Runs(uint32_t Id, uint64_t Started) = 0;
    // The full path of Id's executable; empty when not known.
    virtual std::wstring ImagePath(uint32_t Id) = 0;
    // This program's own process.
    virtual uint32_t OwnProcess() = 0;
    // The desktop shell's (0 when there is none): nearly every program was
    // started from it, and none of them is part of it.
    virtual uint32_t ShellProcess() = 0;
};

TProcessTable& SystemProcesses();

// Root and the processes it started, and those they started, from
// Processes. A process counts as a child only when it started after its
// parent (StartedOf, 0 when not known): process numbers are used again, and
// a process whose parent ended may name a later process as its parent.
// Nothing is counted below the shell or this program's own process (the
// programs the alarm starts are not the focused program's), and Own itself
// never.
std::set<uint32_t> ProcessTree(uint32_t Root, const std::vector<TProcessEntry>& Processes, uint32_t Own,
                               uint32_t Shell, const std::function<uint64_t(uint32_t)>& StartedOf);
