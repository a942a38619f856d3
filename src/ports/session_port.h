#pragma once
// The session and the machine: ending the session, keeping the machine
// awake, setting its clock, the CD door and the keys sent to the program that
// has the focus.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.
#include "base/date_time.h"
#include "ports/key_names.h"

#include <string>

// How the session ends.
enum class TSessionEnd { Restart, PowerOff, ShutDown };

enum class TCdDoor { Open, Close };

class TSessionPort {
public:
    virtual ~TSessionPort() = default;

    // Asks the system to end the session and restart, power off or shut down
    // the machine. Running programs are asked to close and may save their
    // work; only one that hangs is closed by force. True when the system
    // accepted the request.
    virtual bool EndSession(TSessionEnd How) = 0;
    // Whether the machine can be powered off by request; where it cannot, it
    // can only be shut down.
    virtual bool CanPowerOff() { return true; }
    // Moves the door of the first CD drive; returns when the drive reports
    // the movement done. A missing drive or a refusal passes quietly.
    virtual void MoveCdDoor(TCdDoor Door) = 0;
    // One key-down of Key, delivered to whatever program has the focus.
    virtual void PressKey(TKey Key) = 0;
    // While On, the screen saver and the idle sleep are held off where the
    // platform can do that; a shell lets go at its end. Where it cannot,
    // nothing is held and only NudgeIdleTime keeps the machine awake.
    virtual void KeepAwake(bool On) { (void)On; }
    // Whether KeepAwake alone holds the machine awake. Where it does, the
    // minute's nudge is not sent, so a hidden program sleeps through the
    // minutes; where it does not, the nudge is what keeps the machine awake.
    virtual bool KeepAwakeHoldsAlone() { return false; }
    // One harmless sign that the user is there (a release of the middle
    // mouse button, pressing nothing): the system's idle time starts again.
    virtual void NudgeIdleTime() = 0;
    // Sets the system clock to a local time. False when the system refuses.
    virtual bool SetSystemLocalTime(const TSystemTime& Time) = 0;

    // Starting at login: whether the platform offers it at all, whether the
    // system starts this program when the user logs in (asked of the system
    // each time, never remembered), and making it do so or no longer. On a
    // refusal SetStartAtLogin changes nothing and says why in Error, in the
    // program's language.
    virtual bool CanStartAtLogin() { return false; }
    virtual bool StartsAtLogin() { return false; }
    virtual bool SetStartAtLogin(bool On, std::string& Error) {
        (void)On;
        Error.clear();
        return false;
    }
};
