#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "device_token.h"

// The disk that holds Windows is listed in tool-disk mode but is never a
// target of a make or a restore.
class SystemDiskTest : public ControllerTest {
 protected:
  SystemDiskTest() {
    workspace.listingLines = {"(hd0): 41943040 (20g)", "(hd1): 2097152 (1g) *"};
    StartUp();
    SwitchToolDisks(true);
    TakeEvents();
  }

  // Start, and confirm when asked: the events and what reached the temp
  // directory.
  std::vector<std::string> TryMake(const std::string& entry) {
    Select(entry);
    controller.OnBnClickedStart();
    if (!view.events.empty() && view.events.back() == "confirm") controller.OnMakeConfirmed();
    return TakeEvents();
  }
};

const std::vector<std::string> kRefused = {"message:不能选择系统所在的磁盘!"};

TEST_F(SystemDiskTest, MakeAndRestoreOnTheSystemDiskAreRefusedAndWriteNothing) {
  drives.systemDisk = 0;
  EXPECT_EQ(targetList.entries.count("(hd0): 41943040 (20g)"), 1u) << "the entry stays listed";

  EXPECT_EQ(TryMake("(hd0): 41943040 (20g)"), kRefused) << "no confirmation";
  Select("(hd0): 41943040 (20g)");
  controller.OnBnClickedRestore();
  EXPECT_EQ(TakeEvents(), kRefused);

  EXPECT_FALSE(workspace.Has("command.bat"));
  EXPECT_FALSE(workspace.Has("destro.bat"));
  EXPECT_TRUE(workers.started.empty());
}

TEST_F(SystemDiskTest, AConfirmationThatArrivesForTheSystemDiskStartsNothing) {
  drives.systemDisk = 0;
  Select("(hd0): 41943040 (20g)");
  controller.OnMakeConfirmed();
  EXPECT_EQ(TakeEvents(), kRefused);
  EXPECT_TRUE(workers.started.empty());
}

TEST_F(SystemDiskTest, OtherDisksStayTargets) {
  drives.systemDisk = 0;
  const auto events = TryMake("(hd1): 2097152 (1g) *");
  EXPECT_EQ(events.front(), "confirm");
  ASSERT_EQ(workers.started.size(), 1u);
  EXPECT_NE(workspace.Content("command.bat").find("fbinst.exe\" (hd1) format"), std::string::npos);
}

TEST_F(SystemDiskTest, AnUnknownSystemDiskRefusesNothing) {
  drives.systemDisk.reset();
  TryMake("(hd0): 41943040 (20g)");
  EXPECT_EQ(workers.started.size(), 1u);
}

TEST_F(SystemDiskTest, DriveLetterModeIsUnchanged) {
  drives.systemDisk = 1;  // even when H: lay on that disk, letters are not disk numbers
  SwitchToolDisks(false);
  TakeEvents();
  EXPECT_EQ(TryMake("H:(USB可移动存储设备)").front(), "confirm");
  EXPECT_EQ(workers.started.size(), 1u);
}

TEST(ToolDiskNumber, IsTheNumberOfAToolDiskNameOnly) {
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"(hd0)", 0},          {"(hd12)", 12},      {"(hd007)", 7},
      {"(hd0000000000001)", 1}, {"(hd99999999999)", std::nullopt},
      {"(hd)", std::nullopt}, {"H:", std::nullopt}, {"(hd1a)", std::nullopt},
      {"(fd0)", std::nullopt}};
  for (const auto& [token, number] : cases) EXPECT_EQ(ToolDiskNumber(token), number) << token;
}
