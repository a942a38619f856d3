/*
 * Turns SIGTERM, SIGINT and SIGHUP into ordinary calls from the Qt event loop: the handler writes
 * the signal's number into a socket pair, and a notifier on the other end reads it and calls back.
 */
#include "platform/linux/signal_watcher.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = {-1, -1};
volatile std::sig_atomic_t SignalRaised = 0;
const int Watched[] = {SIGTERM, SIGINT, SIGHUP};

// Only what is safe in a signal handler: one byte into the pipe.
void OnSignalRaised(int Signal) {
    const int Saved = errno;
    // Set before the write, so Raised() knows of the signal even before the event loop reads the
    // byte.
    SignalRaised = 1;
    const unsigned char Byte = static_cast<unsigned char>(Signal);
    [[maybe_unused]] const ssize_t Written = write(SignalPipe[1], &Byte, 1);
    errno = Saved;
}

} // namespace

TSignalWatcher::TSignalWatcher(std::function<void(int Signal)> OnSignal) : FOnSignal(std::move(OnSignal)) {
    // Without the pair no handler is installed. Non-blocking ends let the read loop stop when
    // empty and keep the handler from waiting.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, SignalPipe) != 0) return;
    FNotifier = std::make_unique<QSocketNotifier>(SignalPipe[0], QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] {
        unsigned char Byte = 0;
        while (read(SignalPipe[0], &Byte, 1) == 1)
            if (FOnSignal) FOnSignal(Byte);
    });
    struct sigaction Action {};
    Action.sa_handler = OnSignalRaised;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (int Signal : Watched)
        sigaction(Signal, &Action, nullptr);
}

bool TSignalWatcher::Raised() {
    return SignalRaised != 0;
}

TSignalWatcher::~TSignalWatcher() {
    struct sigaction Action {};
    // The default actions come back first, so that no handler writes to a closed descriptor.
    Action.sa_handler = SIG_DFL;
    for (int Signal : Watched)
        sigaction(Signal, &Action, nullptr);
    FNotifier.reset();
    for (int& End : SignalPipe) {
        if (End >= 0) close(End);
        End = -1;
    }
}
