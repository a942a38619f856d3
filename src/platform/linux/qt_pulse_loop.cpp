#include "platform/linux/qt_pulse_loop.h"

#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

namespace {

using TSteady = std::chrono::steady_clock;

// libpulse marks a time of its own monotonic clock with this bit of tv_usec;
// every other time is of the wall clock. A connection made on a foreign loop
// does not use it, but a time so marked is read rightly all the same.
constexpr long MonotonicBit = 1L << 30;

// Rounds of deferred events run at once; libpulse's own loop runs one a turn
// and does not sleep while one is still enabled, which the timer does here.
constexpr int DeferRounds = 16;

short PollEventsOf(pa_io_event_flags_t Events) {
    short Wanted = 0;
    if (Events & PA_IO_EVENT_INPUT) Wanted |= POLLIN;
    if (Events & PA_IO_EVENT_OUTPUT) Wanted |= POLLOUT;
    return Wanted;
}

TSteady::time_point SteadyOf(const timeval& Tv) {
    const auto Now = TSteady::now();
    timespec Clock{};
    const bool Monotonic = (Tv.tv_usec & MonotonicBit) != 0;
    clock_gettime(Monotonic ? CLOCK_MONOTONIC : CLOCK_REALTIME, &Clock);
    const int64_t WantedUs = int64_t(Tv.tv_sec) * 1000000 + (Tv.tv_usec & ~MonotonicBit);
    const int64_t NowUs = int64_t(Clock.tv_sec) * 1000000 + Clock.tv_nsec / 1000;
    return Now + std::chrono::microseconds(WantedUs - NowUs);
}

// Milliseconds from now to When, rounded up so that a wait never ends before
// it; 0 for a moment that has passed.
int MsUntil(TSteady::time_point When) {
    const auto Left = std::chrono::ceil<std::chrono::milliseconds>(When - TSteady::now()).count();
    return int(std::clamp<int64_t>(Left, 0, 24 * 3600 * 1000));
}

} // namespace

// libpulse sees only pointers to these; the loop owns them. One that is freed
// while events are being served is marked dead and goes once they have been.
struct pa_io_event {
    TQtPulseLoop::TImpl* Loop = nullptr;
    int Fd = -1;
    pa_io_event_flags_t Events = PA_IO_EVENT_NULL;
    pa_io_event_cb_t Callback = nullptr;
    void* User = nullptr;
    pa_io_event_destroy_cb_t Destroy = nullptr;
    bool Dead = false;
    std::unique_ptr<QSocketNotifier> Read, Write;
};

struct pa_time_event {
    TQtPulseLoop::TImpl* Loop = nullptr;
    bool Armed = false;
    TSteady::time_point When;
    timeval Tv{};
    pa_time_event_cb_t Callback = nullptr;
    void* User = nullptr;
    pa_time_event_destroy_cb_t Destroy = nullptr;
    bool Dead = false;
};

struct pa_defer_event {
    TQtPulseLoop::TImpl* Loop = nullptr;
    bool Enabled = true;
    pa_defer_event_cb_t Callback = nullptr;
    void* User = nullptr;
    pa_defer_event_destroy_cb_t Destroy = nullptr;
    bool Dead = false;
};

struct TQtPulseLoop::TImpl {
    pa_mainloop_api Api{};
    std::vector<std::unique_ptr<pa_io_event>> Ios;
    std::vector<std::unique_ptr<pa_time_event>> Times;
    std::vector<std::unique_ptr<pa_defer_event>> Defers;
    // Calls and dispatches under way; a freed event is kept until this is 0
    // again.
    int Depth = 0;
    bool Sweeping = false;
    // A notifier's own signal may be what ends its event: it is deleted only
    // once that signal has returned.
    bool InNotifier = false;
    std::vector<std::unique_ptr<QSocketNotifier>> Retired;
    // Due at the earliest time event, or at once while deferred work is left.
    QTimer Timer;

    TImpl();

    void Enter() {
        if (Depth++ == 0 && !InNotifier) Retired.clear();
    }
    // Ends a dispatch: deferred events run, freed events go, the timer is set
    // for what is left.
    void Leave() {
        RunDefers();
        if (--Depth == 0) Sweep();
        Rearm();
    }
    // An event added, freed, armed or enabled: outside a call or a dispatch
    // this takes effect at once.
    void EventChanged() {
        if (Depth > 0) return;
        Sweep();
        Rearm();
    }

    void RunIo(pa_io_event* E, short Revents) {
        if (E->Dead) return;
        int Flags = 0;
        if (Revents & POLLIN) Flags |= PA_IO_EVENT_INPUT;
        if (Revents & POLLOUT) Flags |= PA_IO_EVENT_OUTPUT;
        if (Revents & POLLHUP) Flags |= PA_IO_EVENT_HANGUP;
        if (Revents & (POLLERR | POLLNVAL)) Flags |= PA_IO_EVENT_ERROR;
        Flags &= E->Events | PA_IO_EVENT_HANGUP | PA_IO_EVENT_ERROR;
        if (Flags) E->Callback(&Api, E, E->Fd, pa_io_event_flags_t(Flags), E->User);
    }

    void RunTimers() {
        const auto Now = TSteady::now();
        // By index: a callback may add events.
        for (std::size_t I = 0; I < Times.size(); ++I) {
            pa_time_event* E = Times[I].get();
            if (E->Dead || !E->Armed || E->When > Now) continue;
            E->Armed = false;
            E->Callback(&Api, E, &E->Tv, E->User);
        }
    }

    bool DeferPending() const {
        return std::any_of(Defers.begin(), Defers.end(),
                           [](const std::unique_ptr<pa_defer_event>& E) { return !E->Dead && E->Enabled; });
    }

    void RunDefers() {
        for (int Round = 0; Round < DeferRounds; ++Round) {
            bool Ran = false;
            for (std::size_t I = 0; I < Defers.size(); ++I) {
                pa_defer_event* E = Defers[I].get();
                if (E->Dead || !E->Enabled) continue;
                Ran = true;
                E->Callback(&Api, E, E->User);
            }
            if (!Ran) return;
        }
    }

    std::optional<TSteady::time_point> NextTime() const {
        std::optional<TSteady::time_point> Next;
        for (const auto& E : Times)
            if (!E->Dead && E->Armed && (!Next || E->When < *Next)) Next = E->When;
        return Next;
    }

    void Rearm() {
        if (DeferPending()) {
            Timer.start(0);
            return;
        }
        if (const auto Next = NextTime())
            Timer.start(MsUntil(*Next));
        else
            Timer.stop();
    }

    void Serve(TSteady::time_point Until) {
        Enter();
        std::vector<pollfd> Fds;
        std::vector<pa_io_event*> Owners;
        for (const auto& E : Ios)
            if (!E->Dead && E->Events != PA_IO_EVENT_NULL) {
                Fds.push_back(pollfd{E->Fd, PollEventsOf(E->Events), 0});
                Owners.push_back(E.get());
            }
        auto Wake = Until;
        if (const auto Next = NextTime()) Wake = std::min(Wake, *Next);
        const int Ms = DeferPending() ? 0 : MsUntil(Wake);
        if (poll(Fds.data(), Fds.size(), Ms) > 0)
            for (std::size_t I = 0; I < Fds.size(); ++I)
                if (Fds[I].revents) RunIo(Owners[I], Fds[I].revents);
        RunTimers();
        Leave();
    }

    // What a notifier reports may be stale: a wait served the socket since
    // Qt looked at it. The socket is asked again.
    void Notified(pa_io_event* E) {
        if (E->Dead) return;
        pollfd Fd{E->Fd, PollEventsOf(E->Events), 0};
        if (poll(&Fd, 1, 0) <= 0) return;
        InNotifier = true;
        Enter();
        RunIo(E, Fd.revents);
        Leave();
        InNotifier = false;
    }

    void Watch(pa_io_event* E) {
        const bool Reading =
            !E->Dead && (E->Events & (PA_IO_EVENT_INPUT | PA_IO_EVENT_HANGUP | PA_IO_EVENT_ERROR));
        const bool Writing = !E->Dead && (E->Events & PA_IO_EVENT_OUTPUT);
        auto Make = [this, E](QSocketNotifier::Type Type) {
            auto Notifier = std::make_unique<QSocketNotifier>(E->Fd, Type);
            QObject::connect(Notifier.get(), &QSocketNotifier::activated, [this, E] { Notified(E); });
            return Notifier;
        };
        if (Reading && !E->Read) E->Read = Make(QSocketNotifier::Read);
        if (Writing && !E->Write) E->Write = Make(QSocketNotifier::Write);
        if (E->Read) E->Read->setEnabled(Reading);
        if (E->Write) E->Write->setEnabled(Writing);
    }

    // Takes the dead events out and runs their destroy callbacks, which may
    // free further events.
    void Sweep() {
        if (Sweeping) return;
        Sweeping = true;
        for (bool Again = true; Again;) {
            Again = false;
            Again |= SweepList(Ios);
            Again |= SweepList(Times);
            Again |= SweepList(Defers);
        }
        Sweeping = false;
    }

    template <class TEvent> bool SweepList(std::vector<std::unique_ptr<TEvent>>& List) {
        bool Swept = false;
        for (std::size_t I = 0; I < List.size();) {
            if (!List[I]->Dead) {
                ++I;
                continue;
            }
            std::unique_ptr<TEvent> E = std::move(List[I]);
            List.erase(List.begin() + std::ptrdiff_t(I));
            Retire(*E);
            if (E->Destroy) E->Destroy(&Api, E.get(), E->User);
            Swept = true;
        }
        return Swept;
    }

    void Retire(pa_io_event& E) {
        for (std::unique_ptr<QSocketNotifier>* Notifier : {&E.Read, &E.Write}) {
            if (!*Notifier) continue;
            (*Notifier)->setEnabled(false);
            if (InNotifier) Retired.push_back(std::move(*Notifier));
            Notifier->reset();
        }
    }
    void Retire(pa_time_event&) {}
    void Retire(pa_defer_event&) {}

    static TImpl* Of(pa_mainloop_api* Api) { return static_cast<TImpl*>(Api->userdata); }
};

TQtPulseLoop::TImpl::TImpl() {
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Timer, &QTimer::timeout, [this] {
        Enter();
        RunTimers();
        Leave();
    });

    Api.userdata = this;
    Api.io_new = [](pa_mainloop_api* A, int Fd, pa_io_event_flags_t Events, pa_io_event_cb_t Callback,
                    void* User) -> pa_io_event* {
        TImpl* L = Of(A);
        auto E = std::make_unique<pa_io_event>();
        E->Loop = L;
        E->Fd = Fd;
        E->Events = Events;
        E->Callback = Callback;
        E->User = User;
        L->Watch(E.get());
        L->Ios.push_back(std::move(E));
        return L->Ios.back().get();
    };
    Api.io_enable = [](pa_io_event* E, pa_io_event_flags_t Events) {
        E->Events = Events;
        E->Loop->Watch(E);
    };
    Api.io_free = [](pa_io_event* E) {
        E->Dead = true;
        E->Loop->Watch(E);
        E->Loop->EventChanged();
    };
    Api.io_set_destroy = [](pa_io_event* E, pa_io_event_destroy_cb_t Destroy) { E->Destroy = Destroy; };

    Api.time_new = [](pa_mainloop_api* A, const timeval* Tv, pa_time_event_cb_t Callback,
                      void* User) -> pa_time_event* {
        TImpl* L = Of(A);
        auto E = std::make_unique<pa_time_event>();
        E->Loop = L;
        E->Callback = Callback;
        E->User = User;
        if (Tv) {
            E->Armed = true;
            E->Tv = *Tv;
            E->When = SteadyOf(*Tv);
        }
        L->Times.push_back(std::move(E));
        L->EventChanged();
        return L->Times.back().get();
    };
    Api.time_restart = [](pa_time_event* E, const timeval* Tv) {
        E->Armed = Tv != nullptr;
        if (Tv) {
            E->Tv = *Tv;
            E->When = SteadyOf(*Tv);
        }
        E->Loop->EventChanged();
    };
    Api.time_free = [](pa_time_event* E) {
        E->Dead = true;
        E->Loop->EventChanged();
    };
    Api.time_set_destroy = [](pa_time_event* E, pa_time_event_destroy_cb_t Destroy) { E->Destroy = Destroy; };

    Api.defer_new = [](pa_mainloop_api* A, pa_defer_event_cb_t Callback, void* User) -> pa_defer_event* {
        TImpl* L = Of(A);
        auto E = std::make_unique<pa_defer_event>();
        E->Loop = L;
        E->Callback = Callback;
        E->User = User;
        L->Defers.push_back(std::move(E));
        L->EventChanged();
        return L->Defers.back().get();
    };
    Api.defer_enable = [](pa_defer_event* E, int On) {
        E->Enabled = On != 0;
        E->Loop->EventChanged();
    };
    Api.defer_free = [](pa_defer_event* E) {
        E->Dead = true;
        E->Loop->EventChanged();
    };
    Api.defer_set_destroy = [](pa_defer_event* E, pa_defer_event_destroy_cb_t Destroy) {
        E->Destroy = Destroy;
    };
    // Nobody runs this loop to an end: it ends with the program.
    Api.quit = [](pa_mainloop_api*, int) {};
}

TQtPulseLoop::TQtPulseLoop() : F(std::make_unique<TImpl>()) {}

TQtPulseLoop::~TQtPulseLoop() {
    for (const auto& E : F->Ios)
        E->Dead = true;
    for (const auto& E : F->Times)
        E->Dead = true;
    for (const auto& E : F->Defers)
        E->Dead = true;
    F->Depth = 0;
    F->Sweep();
}

pa_mainloop_api* TQtPulseLoop::Api() {
    return &F->Api;
}

void TQtPulseLoop::BeginCall() {
    F->Enter();
}

void TQtPulseLoop::EndCall() {
    F->Leave();
}


void TQtPulseLoop::Serve(std::chrono::steady_clock::time_point Until) {
    F->Serve(Until);
}
