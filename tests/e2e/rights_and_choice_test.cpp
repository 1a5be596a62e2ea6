// What a real Windows does that Wine does not: a program started without
// administrator rights may open no disk, and a stick swapped after the
// listing comes back under the same name. The image backend's
// FBINST_ACCESS_DENIED answers as Windows does to a user without the right;
// a swap is another image behind the same disk number. Wine runs every copy
// with the same token, so a start as administrator beside one without is
// shown from the running copy's side: the request it then gets.

#include "core/second_start.h"
#include "program_fixture.h"

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";
const std::string kNoRightsEntry =
    "需要管理员权限才能列出移动硬盘：请右键单击本程序，选择“以管理员身份运行”";
const std::string kMakeFailed = "制作失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!\r\n原因:";

}  // namespace

TEST_F(ProgramTest, WithoutRightsTheListAndTheFailureBoxSayWhatToDo) {
  Start({{"FBINST_ACCESS_DENIED", "1"}});
  Click(IDC_PORTABLE_DISK);
  WaitForTargets({kNoRightsEntry});
  SaveScreenshot(Main(), "listing-without-rights");
  SelectTarget(kNoRightsEntry);
  Click(IDC_START);
  EXPECT_EQ(AnswerMessageBox(), "请选择USB可移动磁盘!") << "the entry names no disk";

  Click(IDC_PORTABLE_DISK);
  SelectTarget(kDriveH);
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  EXPECT_EQ(AnswerMessageBox("message-make-without-rights"),
            kMakeFailed + "需要管理员权限：请右键单击本程序，选择“以管理员身份运行”");
  EXPECT_EQ(Status(), "U盘系统制作失败！");
}

TEST_F(ProgramTest, ADiskSwappedAfterTheListingIsRefusedAndLeftAsItWas) {
  Start();
  Click(IDC_PORTABLE_DISK);
  WaitForTargets({"(hd1): 524288 (256m)", "(hd2): 524288 (256m)"});
  SelectTarget("(hd1): 524288 (256m)");
  // Another stick, of another size, arrives as disk 1.
  m_workspace.AddDisk(1, 300ull << 20);
  const std::string image = m_workspace.DiskImage(1);
  ASSERT_TRUE(CopyFileA(image.c_str(), (image + ".before").c_str(), FALSE));
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  EXPECT_EQ(AnswerMessageBox("message-make-disk-swapped"),
            kMakeFailed + "所选磁盘已更换，请刷新后重试（(hd1) 现在有 614400 扇区，选择时有 524288 扇区）");
  EXPECT_TRUE(SameFileContent(image, image + ".before"));
  EXPECT_FALSE(InTemp("fbinst.dsk")) << "gone with the job";

  Click(IDC_REFRESH);
  WaitForTargets({"(hd1): 614400 (300m)", "(hd2): 524288 (256m)"});
  Restore("(hd1): 614400 (300m)");
  EXPECT_EQ(AnswerMessageBox(), "恭喜您,还原成功!请弹出U盘重新插入即可!") << "the disk now listed";
}

// A later start as administrator asks the running copy to make way
// (UM_MAKE_WAY): refused during a job, which goes on; granted once the job
// is done, even with the job's box still open, and the copy ends.
TEST_F(ProgramTest, TheRunningCopyMakesWayOnlyWithoutAJob) {
  Start({{"FBINST_DELAY_MS", "3000"}});
  Restore(kDriveH);
  Main().Item(IDC_STATUS).WaitForText("正在还原U盘请等待....");
  EXPECT_EQ(Main().Send(UM_MAKE_WAY), 0) << "a restore runs";
  const e2e::MessageBoxWindow box = WaitForMessageBox();
  EXPECT_EQ(box.Message(), "恭喜您,还原成功!请弹出U盘重新插入即可!") << "the job went on";
  EXPECT_EQ(ToolLog(), "H: format --raw --force\n");

  EXPECT_EQ(Main().Send(UM_MAKE_WAY), 1);
  WaitForEnd();
}
