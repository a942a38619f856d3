#pragma once
// The first optical drive: its door moved by the kernel's CD-ROM ioctls, and
// the udev events that say a disc came or went.
#include "ports/session_port.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

// How a door movement ended.
enum class TDoorResult { Moved, NoDrive, Refused };

class TCdDrive {
public:
    // Runs one ioctl request on the drive's device node; 0 on success.
    using TDoorCall = std::function<int(const std::string& Device, unsigned long Request)>;
    // FindDrive gives the first optical drive's device node ("" for none).
    TCdDrive(std::function<std::string()> FindDrive, TDoorCall DoorCall);
    // The system's: the first drive udev knows as a CD-ROM, real ioctls.
    TCdDrive();

    // Moves the door; quiet: nothing but the result says that it failed.
    TDoorResult Move(TCdDoor Door);

private:
    std::function<std::string()> FFindDrive;
    TDoorCall FDoorCall;
};

// What a udev event of a block device means for the notices.
enum class TDiscEvent { None, Inserted, Removed };
TDiscEvent DiscEventOf(const std::string& Action, const std::map<std::string, std::string>& Properties);

// Watches udev for disc changes of optical drives. Fd is polled by the shell;
// when it is readable, Receive hands each waiting event to the handler.
class TDiscMonitor {
public:
    explicit TDiscMonitor(std::function<void(TDiscEvent)> OnEvent);
    ~TDiscMonitor();
    TDiscMonitor(const TDiscMonitor&) = delete;
    TDiscMonitor& operator=(const TDiscMonitor&) = delete;
    // -1 when udev is not available.
    int Fd() const;
    void Receive();

private:
    struct TState;
    std::unique_ptr<TState> F;
    std::function<void(TDiscEvent)> FOnEvent;
};
