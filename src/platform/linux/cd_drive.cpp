/*
 * Moves the door of the first optical drive and turns udev's block device events into disc
 * notices. Move looks the drive up afresh on each call and sends one ioctl to its node; both steps
 * are functions passed in, so either can be replaced. TDiscMonitor works apart from that: its
 * owner polls Fd and calls Receive, which gathers an event's properties, has DiscEventOf judge
 * them and passes on what is not None.
 */
#include "platform/linux/cd_drive.h"

#include <libudev.h>
#include <linux/cdrom.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

std::string FirstOpticalDrive() {
    std::string Found;
    udev* Udev = udev_new();
    if (!Udev) return Found;
    udev_enumerate* List = udev_enumerate_new(Udev);
    // The subsystem and the property must both match, so hard disks and partitions drop out here.
    udev_enumerate_add_match_subsystem(List, "block");
    udev_enumerate_add_match_property(List, "ID_CDROM", "1");
    udev_enumerate_scan_devices(List);
    std::vector<std::string> Nodes;
    for (udev_list_entry* Entry = udev_enumerate_get_list_entry(List); Entry;
         Entry = udev_list_entry_get_next(Entry)) {
        // A device unplugged since the scan gives null here and is passed over.
        udev_device* Device = udev_device_new_from_syspath(Udev, udev_list_entry_get_name(Entry));
        if (!Device) continue;
        // The node's text belongs to Device, so it is copied into Nodes before the unref.
        if (const char* Node = udev_device_get_devnode(Device)) Nodes.push_back(Node);
        udev_device_unref(Device);
    }
    udev_enumerate_unref(List);
    udev_unref(Udev);
    // sr0 before sr1: the first drive as the system numbers them.
    std::sort(Nodes.begin(), Nodes.end());
    if (!Nodes.empty()) Found = Nodes.front();
    return Found;
}

// A failed open gives -1 just as a failed ioctl does, so Move reports both as Refused.
int DoorIoctl(const std::string& Device, unsigned long Request) {
    // Without O_NONBLOCK the open waits for a disc.
    const int Fd = open(Device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) return -1;
    const int Result = ioctl(Fd, Request, 0);
    close(Fd);
    return Result;
}

} // namespace

TCdDrive::TCdDrive(std::function<std::string()> FindDrive, TDoorCall DoorCall)
    : FFindDrive(std::move(FindDrive)), FDoorCall(std::move(DoorCall)) {}

TCdDrive::TCdDrive() : TCdDrive(FirstOpticalDrive, DoorIoctl) {}

TDoorResult TCdDrive::Move(TCdDoor Door) {
    const std::string Device = FFindDrive();
    if (Device.empty()) return TDoorResult::NoDrive;
    const unsigned long Request = Door == TCdDoor::Open ? CDROMEJECT : CDROMCLOSETRAY;
    return FDoorCall(Device, Request) == 0 ? TDoorResult::Moved : TDoorResult::Refused;
}

// A "change" with ID_CDROM=1, DISK_MEDIA_CHANGE=1 and no ID_CDROM_MEDIA gives Removed; without
// DISK_MEDIA_CHANGE the same event gives None.
TDiscEvent DiscEventOf(const std::string& Action, const std::map<std::string, std::string>& Properties) {
    auto Is = [&](const char* Key, const char* Value) {
        const auto It = Properties.find(Key);
        return It != Properties.end() && It->second == Value;
    };
    if (Action != "change" || !Is("ID_CDROM", "1")) return TDiscEvent::None;
    // The kernel reports a media change; udev's probe says whether a disc is
    // in. The eject button's request comes before the disc is out: the media
    // change that follows it gives the notice.
    if (Is("DISK_MEDIA_CHANGE", "1"))
        return Is("ID_CDROM_MEDIA", "1") ? TDiscEvent::Inserted : TDiscEvent::Removed;
    return TDiscEvent::None;
}

struct TDiscMonitor::TState {
    udev* Udev = nullptr;
    udev_monitor* Monitor = nullptr;
};

TDiscMonitor::TDiscMonitor(std::function<void(TDiscEvent)> OnEvent)
    : F(std::make_unique<TState>()), FOnEvent(std::move(OnEvent)) {
    F->Udev = udev_new();
    if (!F->Udev) return;
    // The "udev" source delivers events after udev's rules have run; straight from the kernel they
    // would lack the ID_CDROM properties that DiscEventOf reads.
    F->Monitor = udev_monitor_new_from_netlink(F->Udev, "udev");
    if (!F->Monitor) return;
    udev_monitor_filter_add_match_subsystem_devtype(F->Monitor, "block", "disk");
    // A monitor that cannot receive is dropped, so that Fd gives -1 and Receive returns at once.
    if (udev_monitor_enable_receiving(F->Monitor) < 0) {
        udev_monitor_unref(F->Monitor);
        F->Monitor = nullptr;
    }
}

TDiscMonitor::~TDiscMonitor() {
    if (F->Monitor) udev_monitor_unref(F->Monitor);
    if (F->Udev) udev_unref(F->Udev);
}

int TDiscMonitor::Fd() const {
    return F->Monitor ? udev_monitor_get_fd(F->Monitor) : -1;
}

void TDiscMonitor::Receive() {
    if (!F->Monitor) return;
    while (udev_device* Device = udev_monitor_receive_device(F->Monitor)) {
        std::map<std::string, std::string> Properties;
        for (udev_list_entry* Entry = udev_device_get_properties_list_entry(Device); Entry;
             Entry = udev_list_entry_get_next(Entry))
            Properties[udev_list_entry_get_name(Entry)] = udev_list_entry_get_value(Entry);
        const char* Action = udev_device_get_action(Device);
        // The action can be null, which a std::string must not be built from; as "" it counts as
        // None.
        const TDiscEvent Event = DiscEventOf(Action ? Action : "", Properties);
        // Properties holds copies, so the device can go before the handler runs.
        udev_device_unref(Device);
        if (Event != TDiscEvent::None && FOnEvent) FOnEvent(Event);
    }
}
