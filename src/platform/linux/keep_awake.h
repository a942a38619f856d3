#pragma once
// TKeepAwake: while on, the X screen saver is suspended (the MIT-SCREEN-SAVER
// extension's suspend) and an inhibit is held on the session bus's
// org.freedesktop.ScreenSaver where a desktop provides that service. Off and
// at destruction both are released.
#include <QDBusConnection>

#include <cstdint>

typedef struct _XDisplay Display;

class TKeepAwake {
public:
    // Display may be null (no X server: only the bus inhibit is used).
    TKeepAwake(Display* XDisplay, QDBusConnection SessionBus);
    ~TKeepAwake();
    TKeepAwake(const TKeepAwake&) = delete;
    TKeepAwake& operator=(const TKeepAwake&) = delete;

    void Set(bool On);
    bool IsOn() const { return FOn; }
    // Whether the bus's screen saver granted an inhibit (for tests).
    bool HoldsInhibit() const { return FCookie != 0; }

private:
    Display* FDisplay;
    QDBusConnection FBus;
    bool FOn = false;
    uint32_t FCookie = 0;
};
