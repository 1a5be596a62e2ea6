#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "texts.h"

using Events = std::vector<std::string>;

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";
const std::string kRestoreQuestionOnH =
    "question:还原将删除“H:(USB可移动存储设备)”上的所有数据,且不可恢复,确定要还原吗？";
const std::string kEndQuestion =
    "question:磁盘操作尚未完成,现在退出可能导致U盘无法使用!确定要退出吗？";

const std::string kHddScriptOnH =
    "@echo off\r\n"
    "path=C:\\Temp\\\r\n"
    "\"C:\\Temp\\fbinst.exe\" H: format --extended 105m --force --fat32 --align --primary 8m\r\n"
    "\"C:\\Temp\\fbinst.exe\" H: load \"C:\\Temp\\vesk.fba\"\r\n"
    "\"C:\\Temp\\fbinst.exe\" H: pack\r\n"
    "exit";

}  // namespace

TEST_F(ControllerTest, StartUpPreparesTheWorkspaceAndTheHddMode) {
  view.checked = {IDC_PORTABLE_DISK, IDC_RADIO_ZIP};
  StartUp();
  EXPECT_EQ(g_strTempDir, "C:\\Temp\\");
  EXPECT_EQ(workspace.Content("fbinst.exe"), "resource 133");
  EXPECT_EQ(view.checked, (std::set<int>{IDC_RADIO_HDD}));
  EXPECT_TRUE(view.events.empty()) << "no status text, no animation, no box";
  EXPECT_EQ(targetList.prompt, "请选择USB可移动磁盘");

  MakeOn(kDriveH);
  EXPECT_EQ(workspace.Content("command.bat"), kHddScriptOnH);
}

TEST_F(ControllerTest, StartOrRestoreWithoutASelectionOnlySaysSo) {
  StartUp();
  controller.OnBnClickedStart();
  controller.OnBnClickedRestore();
  EXPECT_EQ(TakeEvents(), (Events{"message:请选择USB可移动磁盘!", "message:请选择USB可移动磁盘!"}));
  EXPECT_TRUE(workers.started.empty());
  EXPECT_FALSE(workspace.Has("command.bat") || workspace.Has("destro.bat"));
}

TEST_F(ControllerTest, MakeJobRunsAndEndsWithItsFilesGoneBeforeTheBox) {
  StartUp();
  Select(kDriveH);
  controller.OnBnClickedStart();
  EXPECT_EQ(TakeEvents(), Events{"confirm"});

  EXPECT_EQ(controller.OnMakeConfirmed(), 0);
  EXPECT_EQ(TakeEvents(), (Events{"worker:10", "status:正在制作请等待....", "animation:start"}));
  ASSERT_EQ(workers.started.size(), 1u);
  EXPECT_EQ(workers.started[0].showState, 0);
  EXPECT_EQ(workspace.Content("command.bat"), kHddScriptOnH);

  workspace.files["C:\\Temp\\vesk.fba"] = "archive";
  bool filesGoneWhileBoxShown = false;
  view.whileMessageShown = [&] {
    filesGoneWhileBoxShown = !workspace.Has("command.bat") && !workspace.Has("vesk.fba");
  };
  EXPECT_EQ(controller.OnJobDone(JOB_MAKE, JOB_SUCCEEDED), 0);
  EXPECT_EQ(TakeEvents(),
            (Events{"animation:stop", "status:U盘系统制作成功！",
                    "message:恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】"}));
  EXPECT_TRUE(filesGoneWhileBoxShown);
  EXPECT_TRUE(workspace.Has("fbinst.exe"));
}

TEST_F(ControllerTest, RestoreJobKeepsItsScriptUntilTheBoxIsClosed) {
  StartUp();
  Select(kDriveH);
  controller.OnBnClickedRestore();
  EXPECT_EQ(TakeEvents(), (Events{kRestoreQuestionOnH, "status:正在还原U盘请等待....",
                                  "animation:start", "worker:20"}));
  EXPECT_EQ(workspace.Content("destro.bat"),
            "@echo off\r\npath=C:\\Temp\\\r\n\"C:\\Temp\\fbinst.exe\" H: format --raw --force");
  EXPECT_FALSE(workspace.Has("vesk.fba"));

  bool scriptThereWhileBoxShown = false;
  view.whileMessageShown = [&] { scriptThereWhileBoxShown = workspace.Has("destro.bat"); };
  controller.OnJobDone(JOB_RESTORE, JOB_SUCCEEDED);
  EXPECT_EQ(TakeEvents(), (Events{"animation:stop", "status:还原成功,请弹出U盘后重新插入!",
                                  "message:恭喜您,还原成功!请弹出U盘重新插入即可!"}));
  EXPECT_TRUE(scriptThereWhileBoxShown);
  EXPECT_FALSE(workspace.Has("destro.bat"));
}

TEST_F(ControllerTest, RestoreAnsweredNoWritesNothingAndKeepsTheSelection) {
  StartUp();
  Select(kDriveH);
  view.answerYes = false;
  controller.OnBnClickedRestore();
  EXPECT_EQ(TakeEvents(), Events{kRestoreQuestionOnH});
  EXPECT_FALSE(workspace.Has("destro.bat"));
  EXPECT_TRUE(workers.started.empty());

  view.answerYes = true;
  controller.OnBnClickedRestore();
  EXPECT_EQ(TakeEvents(), (Events{kRestoreQuestionOnH, "status:正在还原U盘请等待....",
                                  "animation:start", "worker:20"}));
}

TEST_F(ControllerTest, RestoreQuestionNamesTheEntryOfTheCurrentList) {
  workspace.listingLines = {"(hd1): 2097152 (1g) *", "(hd2): 4194304 (2g)"};
  StartUp();
  Select(kDriveH);
  SwitchToolDisks(true);
  Select("(hd2): 4194304 (2g)");
  view.answerYes = false;
  controller.OnBnClickedRestore();
  EXPECT_EQ(TakeEvents(),
            Events{"question:还原将删除“(hd2): 4194304 (2g)”上的所有数据,且不可恢复,确定要还原吗？"});
}

TEST_F(ControllerTest, FailedJobsSayFailedAndLeaveNoFiles) {
  StartUp();
  MakeOn(kDriveH);
  workspace.files["C:\\Temp\\vesk.fba"] = "archive";
  TakeEvents();
  controller.OnJobDone(JOB_MAKE, JOB_FAILED);
  EXPECT_EQ(TakeEvents(),
            (Events{"animation:stop", "status:U盘系统制作失败！",
                    "message:制作失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!"}));
  EXPECT_FALSE(workspace.Has("command.bat") || workspace.Has("vesk.fba"));

  Select(kDriveH);
  controller.OnBnClickedRestore();
  TakeEvents();
  controller.OnJobDone(JOB_RESTORE, JOB_FAILED);
  EXPECT_EQ(TakeEvents(),
            (Events{"animation:stop", "status:还原失败!",
                    "message:还原失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!"}));
  EXPECT_FALSE(workspace.Has("destro.bat"));
}

TEST_F(ControllerTest, WorkerThatCannotStartEndsTheJobAsFailed) {
  StartUp();
  workers.canStart = false;
  MakeOn(kDriveH);
  EXPECT_EQ(TakeEvents(),
            (Events{"confirm", "worker:10", "status:正在制作请等待....", "animation:start",
                    "animation:stop", "status:U盘系统制作失败！",
                    "message:制作失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!"}));
  EXPECT_FALSE(workspace.Has("command.bat"));
  workers.canStart = true;
  MakeOn(kDriveH);
  EXPECT_EQ(workers.started.size(), 2u) << "the failed start left no job running";
}

TEST_F(ControllerTest, UnknownJobCodeChangesNothing) {
  StartUp();
  MakeOn(kDriveH);
  TakeEvents();
  const auto files = workspace.files;
  for (int code : {0, 11, 19, 21, -10}) EXPECT_EQ(controller.OnJobDone(code, JOB_SUCCEEDED), 0);
  EXPECT_TRUE(view.events.empty());
  EXPECT_EQ(workspace.files, files);
}

TEST_F(ControllerTest, SelectionIsSpentByAMakeButNotByARestore) {
  StartUp();
  MakeOn(kDriveH);
  controller.OnJobDone(JOB_MAKE, JOB_SUCCEEDED);
  TakeEvents();
  controller.OnBnClickedStart();
  controller.OnBnClickedRestore();
  EXPECT_EQ(TakeEvents(), (Events{"message:请选择USB可移动磁盘!", "message:请选择USB可移动磁盘!"}));

  drives.roots.push_back("J:\\");
  drives.removable.insert("J:\\");
  Select("J:(USB可移动存储设备)");
  controller.OnBnClickedRestore();
  controller.OnJobDone(JOB_RESTORE, JOB_SUCCEEDED);
  TakeEvents();
  controller.OnBnClickedStart();
  EXPECT_EQ(TakeEvents(), Events{"confirm"});
  controller.OnMakeConfirmed();
  EXPECT_NE(workspace.Content("command.bat").find("fbinst.exe\" J: pack"), std::string::npos)
      << "the second make names the second target";
}

TEST_F(ControllerTest, MakeScriptFollowsTheLastModeClicked) {
  StartUp();
  controller.OnBnClickedZipMode();
  EXPECT_EQ(view.checked.count(IDC_RADIO_HDD), 0u);
  MakeOn(kDriveH);
  const std::string zipScript = workspace.Content("command.bat");
  EXPECT_NE(zipScript.find("--force --zip --fat32"), std::string::npos);
  controller.OnJobDone(JOB_MAKE, JOB_SUCCEEDED);

  view.SetButtonChecked(IDC_RADIO_ZIP, true);
  controller.OnBnClickedHddMode();
  EXPECT_EQ(view.checked.count(IDC_RADIO_ZIP), 0u);
  MakeOn(kDriveH);
  EXPECT_EQ(workspace.Content("command.bat"), kHddScriptOnH);
}

TEST_F(ControllerTest, NoSecondJobWhileOneRuns) {
  StartUp();
  MakeOn(kDriveH);
  TakeEvents();
  const auto files = workspace.files;
  Select(kDriveH);
  controller.OnBnClickedStart();
  controller.OnBnClickedRestore();
  EXPECT_EQ(TakeEvents(),
            (Events{"message:当前任务尚未完成,请稍候!", "message:当前任务尚未完成,请稍候!"}));
  EXPECT_EQ(workers.started.size(), 1u);
  EXPECT_EQ(workspace.files, files);

  controller.OnJobDone(JOB_MAKE, JOB_SUCCEEDED);
  TakeEvents();
  controller.OnBnClickedStart();
  EXPECT_EQ(TakeEvents(), Events{"confirm"}) << "the selection made during the job still counts";
}

TEST_F(ControllerTest, ScriptThatCannotBeWrittenStartsNoJob) {
  StartUp();
  workspace.failScriptWrites = true;
  MakeOn(kDriveH);
  EXPECT_EQ(TakeEvents(), Events{"confirm"});
  controller.OnBnClickedStart();
  EXPECT_EQ(TakeEvents(), Events{"message:请选择USB可移动磁盘!"}) << "the make spent the selection";

  Select(kDriveH);
  controller.OnBnClickedRestore();
  EXPECT_EQ(TakeEvents(), (Events{kRestoreQuestionOnH, "status:正在还原U盘请等待....",
                                  "animation:start", "animation:stop", "status:"}));
  EXPECT_TRUE(workers.started.empty());
  EXPECT_TRUE(workspace.held.empty()) << "the tool is let go again";
}

// Nothing can be put in place of a job's tool, its script or the chosen
// disk's record while it runs: each is held from the moment it is written
// until the job has ended, and a tool that is not the program's own is
// written again first.
TEST_F(ControllerTest, JobHoldsItsToolAndScriptUntilItHasEnded) {
  StartUp();
  workspace.files[workspace.tempDir + "fbinst.exe"] = "changed since the start";
  MakeOn(kDriveH);
  EXPECT_EQ(workspace.Content("fbinst.exe"), "resource 133");
  EXPECT_TRUE(workspace.IsHeld("fbinst.exe") && workspace.IsHeld("command.bat") &&
              workspace.IsHeld("fbinst.dsk"));
  controller.OnJobDone(JOB_MAKE, JOB_SUCCEEDED);
  EXPECT_TRUE(workspace.held.empty());
  EXPECT_FALSE(workspace.Has("command.bat") || workspace.Has("fbinst.dsk"));

  workspace.files[workspace.tempDir + "fbinst.exe"] = "changed between the jobs";
  Select(kDriveH);
  controller.OnBnClickedRestore();
  EXPECT_EQ(workspace.Content("fbinst.exe"), "resource 133");
  EXPECT_TRUE(workspace.IsHeld("fbinst.exe") && workspace.IsHeld("destro.bat") &&
              workspace.IsHeld("fbinst.dsk"));
  controller.OnJobDone(JOB_RESTORE, JOB_SUCCEEDED);
  EXPECT_TRUE(workspace.held.empty());
  EXPECT_FALSE(workspace.Has("destro.bat") || workspace.Has("fbinst.dsk"));
}

TEST_F(ControllerTest, ToolThatCannotBeMadeSureStartsNoJob) {
  StartUp();
  workspace.failToolHolds = true;
  MakeOn(kDriveH);
  Select(kDriveH);
  controller.OnBnClickedRestore();
  const std::string refusal = std::string("message:") + kTextToolUnavailable;
  EXPECT_EQ(TakeEvents(), (Events{"confirm", refusal, kRestoreQuestionOnH, refusal}));
  EXPECT_TRUE(workers.started.empty());
  EXPECT_FALSE(workspace.Has("command.bat") || workspace.Has("destro.bat"));
}

TEST_F(ControllerTest, OnlyTheCloseRequestRemovesTheTool) {
  StartUp();
  controller.OnBnClickedExit();
  EXPECT_EQ(TakeEvents(), Events{"cancel"});
  EXPECT_TRUE(workspace.Has("fbinst.exe"));
  controller.OnClose();
  EXPECT_EQ(TakeEvents(), Events{"close"});
  EXPECT_FALSE(workspace.Has("fbinst.exe"));
}

TEST(ControllerTexts, AreHeldInCodePage936) {
  // "请选择USB可移动磁盘!" and "U盘系统制作成功！" as GBK bytes.
  EXPECT_EQ(std::string(kTextNoTarget),
            "\xC7\xEB\xD1\xA1\xD4\xF1USB\xBF\xC9\xD2\xC6\xB6\xAF\xB4\xC5\xC5\xCC!");
  EXPECT_EQ(std::string(kStatusMakeSucceeded),
            "U\xC5\xCC\xCF\xB5\xCD\xB3\xD6\xC6\xD7\xF7\xB3\xC9\xB9\xA6\xA3\xA1");
}
