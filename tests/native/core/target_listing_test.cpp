#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "texts.h"

using Entries = std::multiset<std::string>;

TEST_F(ControllerTest, DriveListHoldsRemovableDrivesButNeverA) {
  drives.roots = {"A:\\", "B:\\", "C:\\", "H:\\", "I:\\"};
  drives.removable = {"A:\\", "B:\\", "H:\\"};
  StartUp();
  EXPECT_EQ(targetList.entries, (Entries{"B:(USB可移动存储设备)", "H:(USB可移动存储设备)"}));
  EXPECT_EQ(targetList.prompt, "请选择USB可移动磁盘");
}

TEST_F(ControllerTest, DriveEntryGivesItsLetterAsToken) {
  StartUp();
  MakeOn("H:(USB可移动存储设备)");
  EXPECT_NE(workspace.Content("command.bat").find("fbinst.exe\" H: format"), std::string::npos);
}

TEST_F(ControllerTest, ToolListingFillsTheListAndLeavesNoListingFile) {
  workspace.listingLines = {"(hd0): 41943040 (20g)", "(hd1): 2097152 (1g) *", ""};
  StartUp();
  SwitchToolDisks(true);
  ASSERT_EQ(commands.commands.size(), 1u);
  EXPECT_EQ(commands.commands[0], "\"C:\\Temp\\fbinst.exe\" -l>\"C:\\Temp\\config.ini\"");
  EXPECT_EQ(commands.workingDirectories[0], "C:\\Temp\\");
  EXPECT_EQ(targetList.entries, (Entries{"", "(hd0): 41943040 (20g)", "(hd1): 2097152 (1g) *"}));
  EXPECT_FALSE(workspace.Has("config.ini"));
  EXPECT_EQ(targetList.prompt, "请选择USB可移动磁盘");

  controller.OnBnClickedRefresh();
  EXPECT_EQ(commands.commands.size(), 2u) << "refresh in tool mode lists again";
  EXPECT_FALSE(workspace.Has("config.ini"));
  EXPECT_EQ(targetList.prompt, "请选择可移动磁盘");
}

TEST_F(ControllerTest, MissingListingFileLeavesAnEmptyListWithItsPrompt) {
  commands.toolPresent = false;
  StartUp();
  SwitchToolDisks(true);
  EXPECT_TRUE(targetList.entries.empty());
  EXPECT_EQ(targetList.prompt, "请选择USB可移动磁盘");
  EXPECT_TRUE(view.events.empty()) << "no message for a missing listing";
}

// The listing runs the tool with the same rights as a job does.
TEST_F(ControllerTest, ToolListingRunsTheProgramsOwnToolHeld) {
  StartUp();
  workspace.files[workspace.tempDir + "fbinst.exe"] = "changed since the start";
  SwitchToolDisks(true);
  EXPECT_EQ(commands.toolHeldWhileRunning, std::vector<bool>{true});
  EXPECT_EQ(workspace.Content("fbinst.exe"), "resource 133");
  EXPECT_TRUE(workspace.held.empty()) << "let go after the listing";

  workspace.failToolHolds = true;
  controller.OnBnClickedRefresh();
  EXPECT_EQ(commands.commands.size(), 1u) << "no listing without the program's own tool";
  EXPECT_TRUE(targetList.entries.empty());
}

TEST_F(ControllerTest, ListingEndedAtItsTimeLimitSaysSoInPlaceOfDisks) {
  workspace.listingLines = {"(hd1): 2097152 (1g)"};  // what the tool printed before it hung
  commands.outcome = CommandOutcome::kEndedAtLimit;
  StartUp();
  SwitchToolDisks(true);
  EXPECT_GT(commands.limitsMs.at(0), 0u);
  EXPECT_EQ(targetList.entries, Entries{kEntryListingTimedOut});
  EXPECT_FALSE(workspace.Has("config.ini"));
  Select(kEntryListingTimedOut);
  controller.OnBnClickedStart();
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"message:请选择USB可移动磁盘!"})
      << "the entry names no disk";
}

// The dialog answers while the tool lists: whatever the user does
// meanwhile, one listing runs at a time and the list ends as asked last.
TEST_F(ControllerTest, WhileTheToolListsNothingIsSelectedAndAnotherListingWaits) {
  workspace.listingLines = {"(hd1): 2097152 (1g)"};
  StartUp();
  SwitchToolDisks(true);
  Select("(hd1): 2097152 (1g)");
  commands.whileRunning = [&] {
    controller.OnBnClickedStart();
    controller.OnBnClickedRefresh();
  };
  controller.OnBnClickedRefresh();
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"message:请选择USB可移动磁盘!"});
  EXPECT_EQ(commands.commands.size(), 3u) << "the listing asked for meanwhile ran afterwards";
  EXPECT_EQ(commands.deepest, 1);
  EXPECT_EQ(targetList.entries, Entries{"(hd1): 2097152 (1g)"});
  EXPECT_FALSE(workspace.Has("config.ini"));
}

TEST_F(ControllerTest, DriveListingAskedForWhileTheToolListsTakesTheListOver) {
  workspace.listingLines = {"(hd1): 2097152 (1g)"};
  StartUp();
  commands.whileRunning = [&] { SwitchToolDisks(false); };
  SwitchToolDisks(true);
  EXPECT_EQ(targetList.entries, Entries{"H:(USB可移动存储设备)"});
  Select("H:(USB可移动存储设备)");
  controller.OnBnClickedRestore();
  EXPECT_NE(workspace.Content("destro.bat").find("fbinst.exe\" H: format"), std::string::npos);
}

// Without administrator rights the tool may open no disk: the list says so
// in one entry of ours, which names no disk and so makes no target.
TEST_F(ControllerTest, AListingRefusedForLackOfRightsSaysSoInAnEntryThatMakesNoTarget) {
  const std::string entry = "需要管理员权限才能列出移动硬盘：请右键单击本程序，选择“以管理员身份运行”";
  commands.reasonFile = "需要管理员权限：请右键单击本程序，选择“以管理员身份运行”\r\n";
  StartUp();
  SwitchToolDisks(true);
  EXPECT_EQ(targetList.entries, Entries{entry});
  EXPECT_FALSE(workspace.Has("fbinst.err")) << "a listing's reason is no job's";
  Select(entry);
  controller.OnBnClickedStart();
  controller.OnBnClickedRestore();
  EXPECT_EQ(view.events, (std::vector<std::string>{"message:请选择USB可移动磁盘!",
                                                    "message:请选择USB可移动磁盘!"}));
  EXPECT_TRUE(workers.started.empty());

  // Any other reason of a listing adds nothing.
  commands.reasonFile = "无法确定 Windows 所在的磁盘，为保护数据不做任何操作\r\n";
  controller.OnBnClickedRefresh();
  EXPECT_TRUE(targetList.entries.empty());
  EXPECT_FALSE(workspace.Has("fbinst.err"));
}

TEST_F(ControllerTest, ToolDiskTokenIsTheWholeDiskName) {
  StartUp();
  SwitchToolDisks(true);
  for (const auto& [entry, token] : std::vector<std::pair<std::string, std::string>>{
           {"(hd1): 2097152 (1g)", "(hd1)"}, {"(hd12): 2097152 (1g) *", "(hd12)"}}) {
    MakeOn(entry);
    EXPECT_NE(workspace.Content("command.bat").find("fbinst.exe\" " + token + " pack"),
              std::string::npos)
        << entry;
    controller.OnJobDone(JOB_MAKE, JOB_SUCCEEDED);
  }
}

TEST_F(ControllerTest, EntriesThatNameNoDiskMakeNoTarget) {
  StartUp();
  for (const char* entry : {"", "H", "1:(USB可移动存储设备)"}) {
    Select(entry);
    controller.OnBnClickedStart();
  }
  SwitchToolDisks(true);
  for (const char* entry : {"", "(hd)", "(hdx): 1 (0m)", "hd1: 1 (0m)", "(hd1 & del x)"}) {
    Select(entry);
    controller.OnBnClickedStart();
  }
  EXPECT_EQ(TakeEvents(), std::vector<std::string>(8, "message:请选择USB可移动磁盘!"));

  Select("(hd2): 2097152 (1g)");
  Select("garbage");
  controller.OnBnClickedStart();
  controller.OnMakeConfirmed();
  EXPECT_NE(workspace.Content("command.bat").find("fbinst.exe\" (hd2) pack"), std::string::npos)
      << "an entry naming no disk leaves the earlier selection in place";
}

TEST_F(ControllerTest, ListSwitchAndRefreshClearTheSelection) {
  StartUp();
  Select("H:(USB可移动存储设备)");
  SwitchToolDisks(true);
  SwitchToolDisks(false);
  EXPECT_EQ(targetList.prompt, "请选择USB可移动磁盘");
  controller.OnBnClickedStart();

  Select("H:(USB可移动存储设备)");
  controller.OnBnClickedRefresh();
  EXPECT_EQ(targetList.prompt, "请选择可移动磁盘");
  controller.OnBnClickedStart();
  EXPECT_EQ(TakeEvents(),
            (std::vector<std::string>{"message:请选择USB可移动磁盘!", "message:请选择USB可移动磁盘!"}));
}

TEST_F(ControllerTest, EachListModeKeepsItsOwnToken) {
  StartUp();
  Select("H:(USB可移动存储设备)");
  SwitchToolDisks(true);
  Select("(hd3): 2097152 (1g)");
  SwitchToolDisks(false);
  Select("I:(USB可移动存储设备)");
  SwitchToolDisks(true);
  controller.OnBnClickedRestore();
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"message:请选择USB可移动磁盘!"});
  Select("(hd3): 2097152 (1g)");
  controller.OnBnClickedRestore();
  EXPECT_NE(workspace.Content("destro.bat").find("fbinst.exe\" (hd3) format"), std::string::npos);
}
