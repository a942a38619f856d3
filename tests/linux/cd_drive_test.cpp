/*
 * Checks the door commands and the reading of udev events without a real drive. The drive's path
 * and the device request are lambdas over local variables, so a test can change either between
 * moves and look at the recorded requests afterwards. DiscEventOf gets its action and property map
 * directly.
 */
#include "platform/linux/cd_drive.h"

#include <gtest/gtest.h>

#include <linux/cdrom.h>

#include <vector>

TEST(CdDrive, DoorMovesTheFirstDriveAndFailsQuietly) {
    std::string Drive = "/dev/sr0";
    int Answer = 0;
    std::vector<std::pair<std::string, unsigned long>> Calls;
    // Both lambdas capture by reference, so later changes to Drive and Answer reach Cd without
    // building it anew.
    TCdDrive Cd([&] { return Drive; },
                [&](const std::string& Device, unsigned long Request) {
                    Calls.push_back({Device, Request});
                    return Answer;
                });
    EXPECT_EQ(Cd.Move(TCdDoor::Open), TDoorResult::Moved);
    EXPECT_EQ(Cd.Move(TCdDoor::Close), TDoorResult::Moved);
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0], std::make_pair(std::string("/dev/sr0"), (unsigned long)CDROMEJECT));
    EXPECT_EQ(Calls[1], std::make_pair(std::string("/dev/sr0"), (unsigned long)CDROMCLOSETRAY));
    Answer = -1; // a refusal (a tray that cannot close, a drive in use)
    EXPECT_EQ(Cd.Move(TCdDoor::Close), TDoorResult::Refused);
    Drive.clear(); // no drive: nothing is tried
    EXPECT_EQ(Cd.Move(TCdDoor::Open), TDoorResult::NoDrive);
    // The refused close was the third request; the move with an empty path added none.
    EXPECT_EQ(Calls.size(), 3u);
}

TEST(CdDrive, DiscEventsOfUdev) {
    using TProps = std::map<std::string, std::string>;
    const TProps Inserted = {{"ID_CDROM", "1"}, {"DISK_MEDIA_CHANGE", "1"}, {"ID_CDROM_MEDIA", "1"}};
    // Differs from Inserted only by the absent ID_CDROM_MEDIA, which makes it a removal.
    const TProps Removed = {{"ID_CDROM", "1"}, {"DISK_MEDIA_CHANGE", "1"}};
    const TProps Ejected = {{"ID_CDROM", "1"}, {"DISK_EJECT_REQUEST", "1"}, {"ID_CDROM_MEDIA", "1"}};
    const TProps Stick = {{"DISK_MEDIA_CHANGE", "1"}, {"ID_BUS", "usb"}};
    EXPECT_EQ(DiscEventOf("change", Inserted), TDiscEvent::Inserted);
    EXPECT_EQ(DiscEventOf("change", Removed), TDiscEvent::Removed);
    // The eject button: udev reports it before the disc is out.
    EXPECT_EQ(DiscEventOf("change", Ejected), TDiscEvent::None);
    EXPECT_EQ(DiscEventOf("add", Inserted), TDiscEvent::None);
    // Without ID_CDROM a media change is no disc event.
    EXPECT_EQ(DiscEventOf("change", Stick), TDiscEvent::None);
    EXPECT_EQ(DiscEventOf("change", {{"ID_CDROM", "1"}}), TDiscEvent::None);
}
