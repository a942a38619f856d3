// Session actions and keep-awake against stand-in services on a private bus
// (never the machine's own: nothing is shut down, no clock is set), and the
// X screen saver of a private display.
#include "platform/linux/keep_awake.h"
#include "platform/linux/session_actions.h"

#include "private_servers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// QCoreApplication keeps references to the argument count and array instead of copying them, so
// they live at namespace scope, as long as the process.
int Argc = 1;
char Name[] = "session_bus_test";
char* Argv[] = {Name, nullptr};

class SessionBus : public testing::Test {
protected:
    // Qt allows one application object per process, so an existing one is kept. It is not deleted
    // between suites.
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) new QCoreApplication(Argc, Argv);
    }

    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char Template[] = "/tmp/tembrel-bus-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        FDir = Template;
        FLog = FDir + "/calls.log";
        FBusDaemon = std::make_unique<TChild>(BusArguments(), FAddress);
        ASSERT_FALSE(FAddress.empty());
    }
    // Goes in reverse order of use: the service and the connection leave the bus before its daemon
    // ends, and the directory with the log goes last. The name is empty if the test never called
    // Bus().
    void TearDown() override {
        FFake.reset();
        if (!FConnectionName.isEmpty()) QDBusConnection::disconnectFromBus(FConnectionName);
        FBusDaemon.reset();
        std::system(("rm -rf '" + FDir + "'").c_str());
    }

    void StartFake(const char* Mode) {
        std::string Ready;
        // The new child starts before the assignment destroys the old one, so tests that swap
        // services reset FFake first; otherwise both would be on the bus at once.
        FFake = std::make_unique<TChild>(
            std::vector<std::string>{TEMBREL_FAKE_DESKTOP_BUS, FAddress, FLog, Mode, "{fd}"}, Ready);
        ASSERT_EQ(Ready, "ready");
    }
    QDBusConnection Bus() {
        // Qt keeps connections by name. The directory makes the name unique to the test, and a
        // second Bus() call in one test gets the same connection back.
        FConnectionName = QString::fromStdString("test" + FDir);
        return QDBusConnection::connectToBus(QString::fromStdString(FAddress), FConnectionName);
    }
    // Reads the log from its start each time, so expected texts accumulate over a test.
    std::string Calls() {
        std::ifstream File(FLog);
        std::stringstream Text;
        Text << File.rdbuf();
        return Text.str();
    }

    std::string FDir, FLog, FAddress;
    QString FConnectionName;
    std::unique_ptr<TChild> FBusDaemon, FFake;
};

TSystemTime LocalAt(uint16_t Year, uint16_t Month, uint16_t Day, uint16_t Hour, uint16_t Minute, uint16_t Second,
                 uint16_t Ms) {
    TSystemTime T;
    T.Year = Year;
    T.Month = Month;
    T.Day = Day;
    T.Hour = Hour;
    T.Minute = Minute;
    T.Second = Second;
    T.Milliseconds = Ms;
    return T;
}

} // namespace

TEST_F(SessionBus, ShutdownAndRestartGoToLogindAndARefusalIsFalse) {
    StartFake("accept");
    int ClockSets = 0;
    TSessionActions Actions(Bus(), [&](const timespec&) { return ++ClockSets, 0; });
    EXPECT_TRUE(Actions.EndSession(TSessionEnd::PowerOff));
    EXPECT_TRUE(Actions.EndSession(TSessionEnd::ShutDown));
    EXPECT_TRUE(Actions.EndSession(TSessionEnd::Restart));
    // PowerOff and ShutDown both reach logind as PowerOff.
    EXPECT_EQ(Calls(), "PowerOff true\nPowerOff true\nReboot true\n");

    // Actions stays alive while the services change, so each result must reflect who is on the bus
    // at the time of the call.
    FFake.reset();
    StartFake("refuse");
    EXPECT_FALSE(Actions.EndSession(TSessionEnd::PowerOff));
    FFake.reset();
    EXPECT_FALSE(Actions.EndSession(TSessionEnd::PowerOff)); // no logind at all
}

TEST_F(SessionBus, ClockIsSetThroughTimedatedElseDirectly) {
    // Fixes the zone so that the expected UTC value doesn't depend on the machine; tzset makes the
    // C library take it up.
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    std::vector<timespec> Direct;
    auto SetClock = [&](const timespec& Utc) {
        Direct.push_back(Utc);
        return 0;
    };
    StartFake("accept");
    TSessionActions Actions(Bus(), SetClock);
    // 2026-12-16 12:34:56.789 in UTC+8 is 04:34:56.789 UTC.
    const int64_t Utc = 1797395696; // date -u -d '2026-12-16 04:34:56' +%s
    EXPECT_TRUE(Actions.SetLocalTime(LocalAt(2026, 12, 16, 12, 34, 56, 789)));
    // SetTime counts microseconds: 1797395696 s and 789 ms give 1797395696789000.
    EXPECT_EQ(Calls(), "SetTime " + std::to_string(Utc * 1000000 + 789000) + " false true\n");
    EXPECT_TRUE(Direct.empty());

    FFake.reset();
    StartFake("refuse"); // the user said no: no second way round it
    EXPECT_FALSE(Actions.SetLocalTime(LocalAt(2026, 12, 16, 12, 34, 56, 0)));
    EXPECT_TRUE(Direct.empty());

    FFake.reset(); // no timedated: the clock is set directly
    EXPECT_TRUE(Actions.SetLocalTime(LocalAt(2026, 12, 16, 12, 34, 56, 5)));
    // Must stop the test on failure, since Direct[0] is read next.
    ASSERT_EQ(Direct.size(), 1u);
    EXPECT_EQ(Direct[0].tv_sec, Utc);
    // The 5 ms of the request, in nanoseconds.
    EXPECT_EQ(Direct[0].tv_nsec, 5000000);
    TSessionActions Refusing(Bus(), [](const timespec&) { return -1; });
    EXPECT_FALSE(Refusing.SetLocalTime(LocalAt(2026, 12, 16, 12, 34, 56, 5)));
    unsetenv("TZ");
    tzset();
}

TEST_F(SessionBus, KeepAwakeHoldsTheScreenSaverOffUntilReleased) {
    std::string Number;
    TChild Xvfb(XvfbArguments(), Number);
    ASSERT_FALSE(Number.empty());
    Display* X = XOpenDisplay((":" + Number).c_str());
    ASSERT_NE(X, nullptr);
    // The saver starts after 2 idle seconds, so each 3.5 s sleep below is long enough for it to
    // appear unless it is suspended.
    XSetScreenSaver(X, 2, 0, DontPreferBlanking, AllowExposures);
    XForceScreenSaver(X, ScreenSaverReset);
    // Xlib buffers requests; this waits until the server has handled them.
    XSync(X, False);
    auto SaverOn = [&] {
        XScreenSaverInfo Info{};
        XScreenSaverQueryInfo(X, DefaultRootWindow(X), &Info);
        return Info.state == ScreenSaverOn;
    };
    StartFake("accept");
    {
        TKeepAwake Awake(X, Bus());
        Awake.Set(true);
        EXPECT_TRUE(Awake.HoldsInhibit());
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        EXPECT_FALSE(SaverOn()) << "the screen saver started although suspended";
        Awake.Set(false);
        EXPECT_EQ(Calls(), "Inhibit Tembrel 关闭屏保与系统等待过程\nUnInhibit 42\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        EXPECT_TRUE(SaverOn()) << "the screen saver did not start once released";
        // Turns the running saver off again before the second hold.
        XForceScreenSaver(X, ScreenSaverReset);
        // No Set(false) follows: the destructor has to send the second UnInhibit.
        Awake.Set(true);
    } // released at the end too
    EXPECT_EQ(Calls(), "Inhibit Tembrel 关闭屏保与系统等待过程\nUnInhibit 42\nInhibit Tembrel 关闭屏保与系统等待过程\n"
                       "UnInhibit 42\n");
    // Without a screen saver service on the bus, only the X suspension.
    FFake.reset();
    {
        // Like Awake, it lives in an inner scope so that it is gone before XCloseDisplay frees the
        // display it was given.
        TKeepAwake Bare(X, Bus());
        Bare.Set(true);
        EXPECT_FALSE(Bare.HoldsInhibit());
    }
    XCloseDisplay(X);
}
