// The clocks' timer: its armed moment, and the word that the time zone
// changed when the zone file is replaced, as the system's tools replace it.
#include "platform/linux/clock_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ctime>
#include <string>
#include <sys/timerfd.h>
#include <thread>
#include <unistd.h>

namespace {

int Argc = 1;
char Name[] = "clock_timer_test";
char* Argv[] = {Name, nullptr};

// Notices the wall clock being set by anyone else while a test runs: the
// machine's time service, or a neighbour sharing the kernel, may step it, and
// every step rightly cancels the timer under test as well.
class TClockSets {
public:
    TClockSets() : FFd(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) { Arm(); }
    ~TClockSets() { close(FFd); }
    bool Seen() {
        uint64_t Expirations = 0;
        if (read(FFd, &Expirations, sizeof Expirations) < 0 && errno == ECANCELED) {
            FSeen = true;
            Arm();
        }
        return FSeen;
    }

private:
    void Arm() {
        itimerspec Due{};
        clock_gettime(CLOCK_REALTIME, &Due.it_value);
        Due.it_value.tv_sec += 24 * 3600;
        timerfd_settime(FFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &Due, nullptr);
    }
    int FFd;
    bool FSeen = false;
};

class ClockTimer : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) new QCoreApplication(Argc, Argv);
    }
    void SetUp() override {
        char Template[] = "/tmp/tembrel-zone-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        FDir = Template;
        Write(FDir + "/localtime", "first zone");
        FTimer = std::make_unique<TClockTimer>([this] { ++FElapsed; }, [this] { ++FChanged; }, FDir + "/localtime");
    }
    void TearDown() override {
        FTimer.reset();
        std::system(("rm -rf '" + FDir + "'").c_str());
    }

    static void Write(const std::string& Path, const std::string& Text) { std::ofstream(Path) << Text; }
    // Runs the loop for Ms milliseconds, or until Done holds.
    template <class TDone> void Pump(int Ms, TDone Done) {
        const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
        while (!Done() && std::chrono::steady_clock::now() < End) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void Pump(int Ms) {
        Pump(Ms, [] { return false; });
    }

    std::string FDir;
    std::unique_ptr<TClockTimer> FTimer;
    int FElapsed = 0, FChanged = 0;
};

TEST_F(ClockTimer, ElapsesOnceAtTheArmedMomentAndNotWhenDisarmed) {
    TClockSets OtherSets;
    // A delay below the second, which an early expiry would show (the clocks
    // would wake, find the second not yet come and wake again at once).
    const auto Armed = std::chrono::steady_clock::now();
    const auto Due = Armed + std::chrono::milliseconds(700);
    FTimer->Arm(700);
    int Replanned = 0;
    Pump(3000, [&] {
        // A step of the clock by someone else cancels the moment; the clocks
        // then plan it again, and so does this test.
        if (FChanged > Replanned) {
            Replanned = FChanged;
            const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Due - std::chrono::steady_clock::now());
            FTimer->Arm(static_cast<int32_t>(std::max<long long>(0, Left.count())));
        }
        return FElapsed > 0;
    });
    const auto Waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Armed)
            .count();
    EXPECT_EQ(FElapsed, 1);
    EXPECT_GE(Waited, 680);
    Pump(200);
    EXPECT_EQ(FElapsed, 1);
    FTimer->Arm(100);
    FTimer->Arm(-1);
    Pump(400);
    EXPECT_EQ(FElapsed, 1);
    // Arming and disarming is no change of the clock; a step made meanwhile
    // by someone else is, and must have been told.
    if (OtherSets.Seen())
        EXPECT_GT(FChanged, 0) << "the clock was set meanwhile and the timer said nothing";
    else
        EXPECT_EQ(FChanged, 0);
}

TEST_F(ClockTimer, AReplacedZoneFileIsAChangeAndOtherFilesBesideItAreNot) {
    Write(FDir + "/adjtime", "not the zone");
    std::rename((FDir + "/adjtime").c_str(), (FDir + "/adjtime.old").c_str());
    Pump(300);
    EXPECT_EQ(FChanged, 0);

    // A new link renamed over the old one, as the time zone service does.
    ASSERT_EQ(symlink((FDir + "/adjtime.old").c_str(), (FDir + "/localtime.new").c_str()), 0);
    ASSERT_EQ(std::rename((FDir + "/localtime.new").c_str(), (FDir + "/localtime").c_str()), 0);
    Pump(3000, [this] { return FChanged > 0; });
    EXPECT_EQ(FChanged, 1);

    // Removed and made again by hand.
    std::remove((FDir + "/localtime").c_str());
    Write(FDir + "/localtime", "third zone");
    Pump(3000, [this] { return FChanged >= 2; });
    EXPECT_GE(FChanged, 2);
    EXPECT_EQ(FElapsed, 0);
}

} // namespace
