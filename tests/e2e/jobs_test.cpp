// Make and restore jobs as the user runs them, on the formatting tool's
// disk images, which the Linux tools then judge.

#include <fstream>

#include "program_fixture.h"

namespace {

// Drives the program's window through make and restore jobs and checks the results from outside:
// the texts in boxes and status line, the commands the tool logged, the files in the temp
// directory and the disk image itself. A test starts the program, selects a target, clicks,
// answers the confirmation and waits for the closing box; only then are the log and image final.
// The log gathers lines for the whole run, so a listing before a make shows up in the expected
// text too.
const std::string kDriveH = "H:(USB可移动存储设备)";

}  // namespace

// The parameter is true for ZIP mode and false for HDD mode, which the test gets without touching
// a radio button.
class MakeTest : public ProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MakeTest, MakesTheSelectedDiskBootableInTheChosenMode) {
  const bool zip = GetParam();
  // Stretches the tool's commands so that the status text of the running job stays long enough to
  // be seen below.
  Start({{"FBINST_DELAY_MS", "300"}});
  if (zip) Click(IDC_RADIO_ZIP);
  SelectTarget(kDriveH);
  Click(IDC_START);

  const e2e::Dialog confirmation = m_program->WaitForDialog(kCaption);
  EXPECT_EQ(confirmation.Item(-1).Text(),
            "本操作将会破坏U盘或者移动硬盘原有数据,且不可恢复,还要继续本操作吗？");
  SaveScreenshot(confirmation, zip ? "confirm-zip" : "confirm-hdd");
  confirmation.PostCommand(IDOK);
  Main().Item(IDC_STATUS).WaitForText("正在制作请等待....");

  const e2e::MessageBoxWindow box = WaitForMessageBox();
  EXPECT_EQ(box.Message(),
            "恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】");
  // Must be checked before the box is answered: a make removes its files before it reports, unlike
  // a restore, which keeps its script until the box closes.
  EXPECT_FALSE(InTemp("command.bat") || InTemp("vesk.fba")) << "gone while the box is open";
  EXPECT_EQ(Status(), "U盘系统制作成功！");
  SaveScreenshot(box, "message-make-done");
  box.PostCommand(IDOK);
  box.WaitUntilGone();

  // The modes differ in the --zip option alone.
  const std::string format = zip ? "H: format --extended 105m --force --zip --fat32 --align --primary 8m\n"
                                 : "H: format --extended 105m --force --fat32 --align --primary 8m\n";
  EXPECT_EQ(ToolLog(), format + "H: load \"" + m_workspace.TempDir() + "vesk.fba\"\nH: pack\n");
  EXPECT_TRUE(DiskChecksOut(1, zip ? "zip" : "hdd", true));

  // Had the selection survived, this click would open the confirmation instead of a message box.
  Click(IDC_START);
  EXPECT_EQ(AnswerMessageBox(), "请选择USB可移动磁盘!") << "a make spends the selection";
}

INSTANTIATE_TEST_SUITE_P(Modes, MakeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Zip" : "Hdd"; });

TEST_F(ProgramTest, CancelledConfirmationStartsNoJob) {
  Start();
  SelectTarget(kDriveH);
  Click(IDC_START);
  const e2e::Dialog confirmation = m_program->WaitForDialog(kCaption);
  confirmation.PostCommand(IDCANCEL);
  confirmation.WaitUntilGone();
  Click(IDC_REFRESH);  // handled after anything the cancel might have posted
  // That nothing happened cannot be waited for. Once the refresh shows its prompt, the cancel has
  // been dealt with, and the empty status and log below mean something.
  Main().ComboItem(IDC_TARGET_LIST).WaitForText("请选择可移动磁盘");
  EXPECT_EQ(Status(), "");
  EXPECT_FALSE(InTemp("command.bat"));
  EXPECT_EQ(ToolLog(), "");
}

TEST_F(ProgramTest, RestoreKeepsTheSelectionAndItsScriptUntilTheBoxCloses) {
  Start();
  Restore(kDriveH);
  const e2e::MessageBoxWindow box = WaitForMessageBox();
  EXPECT_EQ(box.Message(), "恭喜您,还原成功!请弹出U盘重新插入即可!");
  EXPECT_EQ(Status(), "还原成功,请弹出U盘后重新插入!");
  EXPECT_TRUE(InTemp("destro.bat")) << "still there while the box is open";
  SaveScreenshot(box, "message-restore-done");
  box.PostCommand(IDOK);
  box.WaitUntilGone();
  // The script is deleted some time after the box has gone, so a single check here could come too
  // early.
  e2e::WaitUntilFileGone(m_workspace.TempDir() + "destro.bat");
  EXPECT_EQ(ToolLog(), "H: format --raw --force\n");
  EXPECT_TRUE(DiskChecksOut(1, "plain"));

  // No target is selected again: the confirmation appears only because the restore kept the
  // selection. Cancelling it leaves the restored disk alone.
  Click(IDC_START);
  const e2e::Dialog confirmation = m_program->WaitForDialog(kCaption);
  confirmation.PostCommand(IDCANCEL);
}

TEST_F(ProgramTest, MakeOnAToolDisk) {
  Start();
  Click(IDC_PORTABLE_DISK);
  WaitForTargets({"(hd1): 524288 (256m)", "(hd2): 524288 (256m)"});
  SelectTarget("(hd1): 524288 (256m)");
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  EXPECT_EQ(AnswerMessageBox(),
            "恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】");
  // The leading -l is the listing that filled the target list. The commands name the disk by the
  // part of the entry before the colon, here (hd1).
  EXPECT_EQ(ToolLog(), "-l\n(hd1) format --extended 105m --force --fat32 --align --primary 8m\n"
                       "(hd1) load \"" + m_workspace.TempDir() + "vesk.fba\"\n(hd1) pack\n");
  EXPECT_TRUE(DiskChecksOut(1, "hdd", true));
  // Lists the disks anew: only the made one gains the star. The log is compared before this, as a
  // listing adds to it.
  Click(IDC_REFRESH);
  WaitForTargets({"(hd1): 524288 (256m) *", "(hd2): 524288 (256m)"});
}

TEST_F(ProgramTest, RestoreAsksFirstAndNoLeavesTheDiskAlone) {
  Start();
  const std::string image = m_workspace.DiskImage(1);
  // Taken before any job, to compare the whole image after the No.
  ASSERT_TRUE(CopyFileA(image.c_str(), (image + ".before").c_str(), FALSE));
  SelectTarget(kDriveH);
  Click(IDC_RESTORE);
  EXPECT_EQ(AnswerQuestion(IDNO, "message-restore-question"),
            "还原将删除“H:(USB可移动存储设备)”上的所有数据,且不可恢复,确定要还原吗？");
  Click(IDC_REFRESH);  // handled after anything the answer might have started
  Main().ComboItem(IDC_TARGET_LIST).WaitForText("请选择可移动磁盘");
  EXPECT_EQ(Status(), "");
  EXPECT_FALSE(InTemp("destro.bat"));
  EXPECT_EQ(ToolLog(), "");
  EXPECT_TRUE(SameFileContent(image, image + ".before"));

  Restore(kDriveH);
  EXPECT_EQ(AnswerMessageBox(), "恭喜您,还原成功!请弹出U盘重新插入即可!");
  EXPECT_EQ(ToolLog(), "H: format --raw --force\n") << "Yes restores";
}

// The make script ends with a bare "exit", whose exit code is 0 even when
// every command failed: the tool's reason file tells, and its first line,
// the root cause, reaches the user.
TEST_F(ProgramTest, FailedJobsShowTheToolsReasonAndASuccessShowsNoOldOne) {
  Start();
  // Planted after the start, because starting the program removes such leftovers. The exact match
  // of the success text below shows that the old reason is not picked up.
  std::ofstream(m_workspace.TempDir() + "fbinst.err", std::ios::binary) << "上一次的原因\r\n";
  Restore(kDriveH);
  EXPECT_EQ(AnswerMessageBox(), "恭喜您,还原成功!请弹出U盘重新插入即可!");

  const std::string image = m_workspace.DiskImage(1);
  // Stays set for both jobs below, so make and restore fail for the same reason.
  ASSERT_TRUE(SetFileAttributesA(image.c_str(), FILE_ATTRIBUTE_READONLY));  // write-protected
  SelectTarget(kDriveH);
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  EXPECT_EQ(AnswerMessageBox("message-make-failed-reason"),
            "制作失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!\r\n"
            "原因:磁盘 H: 写保护，不能写入");
  EXPECT_EQ(Status(), "U盘系统制作失败！");
  Restore(kDriveH);
  EXPECT_EQ(AnswerMessageBox(),
            "还原失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!\r\n"
            "原因:磁盘 H: 写保护，不能写入");
  EXPECT_FALSE(InTemp("fbinst.err"));
}

TEST_F(ProgramTest, JobTheToolRefusesIsReportedAsFailed) {
  // The program still offers H: in its list, so the refusal comes from the tool and not from the
  // selection.
  Start({{"FBINST_DRIVES", "I:=2"}});  // H: names no disk of the tool
  Restore(kDriveH);
  EXPECT_EQ(AnswerMessageBox("message-restore-failed"),
            "还原失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!\r\n"
            "原因:找不到磁盘 H:");
  EXPECT_EQ(Status(), "还原失败!");
}

TEST_F(ProgramTest, SecondJobWaitsForTheFirst) {
  Start({{"FBINST_DELAY_MS", "5000"}});  // longer than answering two boxes
  Restore(kDriveH);
  // Makes sure the first job is running before the next clicks try to start another.
  Main().Item(IDC_STATUS).WaitForText("正在还原U盘请等待....");
  Click(IDC_START);
  EXPECT_EQ(AnswerMessageBox("message-job-running"), "当前任务尚未完成,请稍候!");
  Click(IDC_RESTORE);
  EXPECT_EQ(AnswerMessageBox(), "当前任务尚未完成,请稍候!");
  // This third box is the first job's own result, which the delay holds back until both refusals
  // are answered.
  EXPECT_EQ(AnswerMessageBox(), "恭喜您,还原成功!请弹出U盘重新插入即可!");
  EXPECT_EQ(ToolLog(), "H: format --raw --force\n") << "one job only";
}

// This Wine reports its C: volume on disk number 0, so the tool's (hd0) is
// the disk that holds Windows.
TEST_F(ProgramTest, TheDiskThatHoldsWindowsIsListedButNeverTargeted) {
  // 256 << 20 bytes are 268435456, or 524288 sectors of 512 bytes, the size the list shows.
  m_workspace.AddDisk(0, 256ull << 20);
  Start();
  Click(IDC_PORTABLE_DISK);
  WaitForTargets({"(hd0): 524288 (256m)", "(hd1): 524288 (256m)", "(hd2): 524288 (256m)"});
  SelectTarget("(hd0): 524288 (256m)");
  Click(IDC_START);
  EXPECT_EQ(AnswerMessageBox("message-system-disk"), "不能选择系统所在的磁盘!") << "and no confirmation";
  SelectTarget("(hd0): 524288 (256m)");
  Click(IDC_RESTORE);
  EXPECT_EQ(AnswerMessageBox(), "不能选择系统所在的磁盘!");
  EXPECT_EQ(Status(), "");
  EXPECT_FALSE(InTemp("command.bat") || InTemp("destro.bat"));
  EXPECT_EQ(ToolLog(), "-l\n") << "only the listing reached the tool";
}

// A stick whose sector 233472, the data partition's boot sector, keeps
// nothing written to it: format's read-back fails, and the make stops there.
TEST_F(ProgramTest, AReadBackThatDiffersStopsTheMakeBeforeLoad) {
  // The sector follows from the format options: the primary area starts at sector 2048, its 8m
  // take 16384 sectors and the extended 105m take 215040, and 2048 + 16384 + 215040 = 233472.
  Start({{"FBINST_FORGET_SECTOR", "233472"}});
  SelectTarget(kDriveH);
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  const std::string reason = AnswerMessageBox("message-make-read-back");
  // rfind from position 0 can match only at the start, so this tests the beginning of the text and
  // leaves the details after it open.
  EXPECT_EQ(reason.rfind("制作失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!\r\n原因:写入校验失败", 0),
            0u)
      << reason;
  EXPECT_EQ(Status(), "U盘系统制作失败！");
  // The primary boot area, where load puts the core image, holds what the
  // fresh image held: nothing.
  std::ifstream image(m_workspace.DiskImage(1), std::ios::binary);
  image.seekg(2048 * 512);
  // Filled with x so that a failed or short read cannot pass for the zeros expected below.
  std::string primary(1 << 20, 'x');
  image.read(&primary[0], static_cast<std::streamsize>(primary.size()));
  EXPECT_EQ(primary, std::string(1 << 20, '\0')) << "load wrote nothing";
}
