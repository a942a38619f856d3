#pragma once
// Private servers for one test executable: an X display and a D-Bus bus of
// their own, so that tests running side by side never meet.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

// What a shell command writes to its standard output.
std::string Capture(const std::string& Command);

// A WAVE file of Frames frames of silence, 16 bits at Rate.
std::string Wave(uint32_t Rate, uint32_t Frames, uint16_t Channels = 1);

// A child process, ended (SIGTERM, then waited for) when this goes.
class TChild {
public:
    TChild() = default;
    // Starts Argv; the child writes one line (an address, a display number)
    // to the descriptor whose number replaces "{fd}" in its arguments, and
    // Line receives it (without the newline). Empty Line: nothing came.
    TChild(std::vector<std::string> Argv, std::string& Line);
    ~TChild();
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    void Stop();

private:
    pid_t FPid = 0;
};

// Xvfb on a free display: Display becomes ":N".
inline std::vector<std::string> XvfbArguments() {
    return {"Xvfb", "-displayfd", "{fd}", "-nolisten", "tcp", "-noreset", "-screen", "0", "640x480x24"};
}

// A session bus; its address is the line.
inline std::vector<std::string> BusArguments() {
    return {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}"};
}

// A test suite on an X display of its own (Xvfb), started before the suite's
// first test and ended after its last.
class TXvfbSuite : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static std::string Display; // ":N"

private:
    static TChild* Xvfb;
};
