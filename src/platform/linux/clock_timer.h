#pragma once
// The clocks' one timer on Linux. It runs on the wall clock and the kernel
// cancels it when the clock is set, so a clock set forward or back is noticed
// at once; logind's word that the machine resumed from sleep counts the same,
// and so does a new time zone: the zone file replaced, however that was done.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

class TClockTimer : public QObject {
    Q_OBJECT

public:
    // Elapsed: the armed moment has come. Changed: the clock or the time zone
    // was set, or the machine resumed; the armed moment no longer holds.
    // ZoneFile is the file the C library takes the local time zone from.
    TClockTimer(std::function<void()> Elapsed, std::function<void()> Changed,
                const std::string& ZoneFile = "/etc/localtime");
    ~TClockTimer() override;

    // Elapses once, DelayMs milliseconds from now; a negative delay disarms.
    void Arm(int32_t DelayMs);

private Q_SLOTS:
    void PrepareForSleep(bool Starting);

private:
    void Readable();
    void ZoneReadable();

    int FFd = -1;
    std::unique_ptr<QSocketNotifier> FNotifier;
    // A watch on the zone file's folder: the file itself is replaced by a new
    // one (a link renamed over it), which a watch on the old file never sees.
    int FZoneFd = -1;
    std::string FZoneName;
    std::unique_ptr<QSocketNotifier> FZoneNotifier;
    std::function<void()> FElapsed, FChanged;
};
