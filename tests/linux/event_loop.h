#pragma once
// The test thread's Qt event loop, run where the program's would run: the
// services' sockets and timers are served and what they post is delivered.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

// The application object the services need, made once per executable.
inline void EnsureApplication() {
    static int Argc = 1;
    static char Name[] = "linux_services_tests";
    static char* Argv[] = {Name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(Argc, Argv);
}

// Runs the event loop for Ms.
inline void Spin(int Ms) {
    QEventLoop Loop;
    QTimer::singleShot(Ms, &Loop, &QEventLoop::quit);
    Loop.exec();
}

// Runs the event loop until Done holds or two seconds passed.
template <class TDone> bool SpinUntil(TDone Done) {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!Done() && std::chrono::steady_clock::now() < Deadline)
        Spin(2);
    return Done();
}
