// Asks a program to end (SIGTERM) and kills it (SIGKILL) while it saves a
// file: DELAY_US microseconds after the save begins (a file is made in
// FILE's folder, or FILE itself is written), or at once with a negative
// delay. Then prints where the save stood when the process died, from the
// folder's events:
//   before   nothing was written yet
//   writing  writing had begun, nothing was renamed over FILE yet
//   renamed  a new file had replaced FILE
//   nosave   nothing happened to the folder within the time-out
// usage: kill_in_save PID FILE DELAY_US
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

enum TStage { Before, Writing, Renamed };

// Reads the queued events and moves Stage on; true when any came.
bool ReadEvents(int Watch, const std::string& Name, TStage& Stage) {
    alignas(inotify_event) char Buffer[8192];
    bool Any = false;
    for (;;) {
        const ssize_t Length = read(Watch, Buffer, sizeof Buffer);
        if (Length <= 0) return Any;
        for (ssize_t At = 0; At < Length;) {
            const auto* Event = reinterpret_cast<const inotify_event*>(Buffer + At);
            const std::string Of = Event->len ? Event->name : "";
            const bool Begun = (Event->mask & IN_CREATE) || ((Event->mask & IN_MODIFY) && Of == Name);
            if (Begun && Stage == Before) Stage = Writing;
            if ((Event->mask & IN_MOVED_TO) && Of == Name) Stage = Renamed;
            Any = true;
            At += static_cast<ssize_t>(sizeof(inotify_event) + Event->len);
        }
    }
}

void SleepMicroseconds(long Micro) {
    timespec Span{Micro / 1000000, (Micro % 1000000) * 1000};
    while (nanosleep(&Span, &Span) != 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kill_in_save PID FILE DELAY_US\n");
        return 2;
    }
    const pid_t Pid = static_cast<pid_t>(std::atol(argv[1]));
    const std::string Path = argv[2];
    const long Delay = std::atol(argv[3]);
    const std::size_t Slash = Path.find_last_of('/');
    const std::string Folder = Slash == std::string::npos ? "." : Path.substr(0, Slash);
    const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);

    // The process's end is seen through a descriptor, also when it is a
    // zombie nobody has waited for yet.
    const int Process = static_cast<int>(syscall(SYS_pidfd_open, Pid, 0));
    const int Watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (Process < 0 || Watch < 0 ||
        inotify_add_watch(Watch, Folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        std::perror("kill_in_save");
        return 2;
    }

    TStage Stage = Before;
    bool Seen = false;
    if (kill(Pid, SIGTERM) != 0) {
        std::perror("kill_in_save: SIGTERM");
        return 2;
    }
    if (Delay >= 0) {
        // The save's beginning, or 15 s of nothing (a busy machine
        // may hold the program's start a while).
        pollfd Wait{Watch, POLLIN, 0};
        for (int Waited = 0; Stage == Before && Waited < 15000; Waited += 10) {
            if (poll(&Wait, 1, 10) > 0) Seen = ReadEvents(Watch, Name, Stage) || Seen;
        }
        if (Stage == Writing) SleepMicroseconds(Delay);
    }
    kill(Pid, SIGKILL);
    pollfd Gone{Process, POLLIN, 0};
    if (poll(&Gone, 1, 5000) <= 0) {
        std::fprintf(stderr, "kill_in_save: the process did not end\n");
        return 1;
    }
    // Every event the process caused before it died is queued by now.
    Seen = ReadEvents(Watch, Name, Stage) || Seen;
    std::puts(Stage == Renamed ? "renamed" : Stage == Writing ? "writing" : Seen || Delay < 0 ? "before" : "nosave");
    return 0;
}
