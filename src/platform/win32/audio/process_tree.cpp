/*
 * Answers questions about running processes from snapshots and short-lived handles, and works out
 * which processes descend from a given one. Windows reuses process ids, so start times are
 * compared to tell a process from a later one with the same id. A start time of 0 means unknown
 * and does not count against a match. ProcessTree works only on the list and the function passed
 * to it.
 */
#include "platform/win32/audio/process_tree.h"

#include <windows.h>

#include <tlhelp32.h>

#include <deque>
#include <map>
#include <memory>

namespace {

struct THandleCloser {
    void operator()(HANDLE Handle) const {
        if (Handle && Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
    }
};
using THandle = std::unique_ptr<void, THandleCloser>;

THandle OpenForQuery(uint32_t Id) {
    return THandle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, Id));
}

uint64_t StartOf(HANDLE Process) {
    FILETIME Created{}, Exited{}, Kernel{}, User{};
    if (!GetProcessTimes(Process, &Created, &Exited, &Kernel, &User)) return 0;
    return (static_cast<uint64_t>(Created.dwHighDateTime) << 32) | Created.dwLowDateTime;
}

class TSystemProcesses final : public TProcessTable {
public:
    std::vector<TProcessEntry> List() override {
        std::vector<TProcessEntry> Result;
        const THandle Snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!Snapshot || Snapshot.get() == INVALID_HANDLE_VALUE) return Result;
        PROCESSENTRY32W Entry{};
        // Process32FirstW fails unless dwSize is set beforehand.
        Entry.dwSize = sizeof Entry;
        for (BOOL More = Process32FirstW(Snapshot.get(), &Entry); More;
             More = Process32NextW(Snapshot.get(), &Entry))
            Result.push_back({Entry.th32ProcessID, Entry.th32ParentProcessID});
        return Result;
    }

    uint64_t Started(uint32_t Id) override {
        const THandle Process = OpenForQuery(Id);
        return Process ? StartOf(Process.get()) : 0;
    }

    bool Runs(uint32_t Id, uint64_t Started) override {
        const THandle Process = OpenForQuery(Id);
        if (!Process) {
            // Not there at all, or not ours to open (elevated, protected):
            // then the list tells whether the number is taken.
            if (GetLastError() == ERROR_INVALID_PARAMETER) return false;
            for (const TProcessEntry& Entry : List())
                if (Entry.Id == Id) return true;
            return false;
        }
        // A process object outlives its process while someone holds a handle to it, so a
        // successful open does not prove that it runs; the handle is signalled once the process
        // has ended. The wait needs the SYNCHRONIZE right requested in OpenForQuery.
        if (WaitForSingleObject(Process.get(), 0) == WAIT_OBJECT_0) return false;
        const uint64_t Now = StartOf(Process.get());
        return Started == 0 || Now == 0 || Now == Started;
    }

    std::wstring ImagePath(uint32_t Id) override {
        const THandle Process = OpenForQuery(Id);
        if (!Process) return std::wstring();
        // The buffer grows from 260 characters to 1040, 4160 and 16640 over the four tries. On
        // success Size leaves out the terminator, so the resize trims the string to the path
        // itself.
        std::wstring Path(MAX_PATH, L'\0');
        for (int Try = 0; Try < 4; ++Try) {
            DWORD Size = static_cast<DWORD>(Path.size());
            if (QueryFullProcessImageNameW(Process.get(), 0, &Path[0], &Size)) {
                Path.resize(Size);
                return Path;
            }
            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
            Path.resize(Path.size() * 4);
        }
        return std::wstring();
    }

    uint32_t OwnProcess() override { return GetCurrentProcessId(); }

    uint32_t ShellProcess() override {
        DWORD Shell = 0;
        if (HWND Window = GetShellWindow()) GetWindowThreadProcessId(Window, &Shell);
        return Shell;
    }
};

} // namespace

TProcessTable& SystemProcesses() {
    static TSystemProcesses Processes;
    return Processes;
}

// Walks breadth first from Root, which is included. Say Root 10 started at 500, and processes 20
// (started at 600) and 30 (started at 300) both name 10 as parent: the result is {10, 20}, because
// 30 is older than this process 10 and so came from an earlier holder of that id. A Root of 0 or
// Own gives an empty set.
std::set<uint32_t> ProcessTree(uint32_t Root, const std::vector<TProcessEntry>& Processes, uint32_t Own,
                               uint32_t Shell, const std::function<uint64_t(uint32_t)>& StartedOf) {
    std::set<uint32_t> Tree;
    if (Root == 0 || Root == Own) return Tree;
    std::multimap<uint32_t, uint32_t> Children; // parent -> child
    for (const TProcessEntry& Entry : Processes)
        if (Entry.Id != Entry.Parent) Children.emplace(Entry.Parent, Entry.Id);
    std::map<uint32_t, uint64_t> Starts;
    auto StartOfId = [&](uint32_t Id) {
        const auto Found = Starts.find(Id);
        if (Found != Starts.end()) return Found->second;
        return Starts[Id] = StartedOf ? StartedOf(Id) : 0;
    };
    Tree.insert(Root);
    std::deque<uint32_t> Open{Root};
    while (!Open.empty()) {
        const uint32_t Parent = Open.front();
        Open.pop_front();
        // The shell can be in the set, but its children are not followed; otherwise the programs
        // started from it would join the tree.
        if (Parent == Shell || Parent == Own) continue;
        const auto Range = Children.equal_range(Parent);
        for (auto It = Range.first; It != Range.second; ++It) {
            const uint32_t Child = It->second;
            if (Child == Own || Tree.count(Child)) continue;
            const uint64_t ParentStart = StartOfId(Parent), ChildStart = StartOfId(Child);
            if (ParentStart != 0 && ChildStart != 0 && ChildStart < ParentStart) continue;
            Tree.insert(Child);
            Open.push_back(Child);
        }
    }
    return Tree;
}
