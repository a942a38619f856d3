#pragma once
// The clocks' one timer on Linux. It runs on the wall clock and the kernel
// cancels it when the clock is set, so a clock set forward or back is noticed
// at once; logind's word that the machine resumed from sleep counts the same.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

class TClockTimer : public QObject {
    Q_OBJECT

public:
    // Elapsed: the armed moment has come. Changed: the clock or the time zone
    // was set, or the machine resumed; the armed moment no longer holds.
    TClockTimer(std::function<void()> Elapsed, std::function<void()> Changed);
    ~TClockTimer() override;

    // Elapses once, DelayMs milliseconds from now; a negative delay disarms.
    void Arm(int32_t DelayMs);

private Q_SLOTS:
    void PrepareForSleep(bool Starting);

private:
    void Readable();

    int FFd = -1;
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::function<void()> FElapsed, FChanged;
};
