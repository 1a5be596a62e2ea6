// The program on a system whose code page is not 936: an English Windows
// (code page 1252, OEM code page 437), whose narrow calls cannot carry a
// Chinese text, with a temp directory named in Chinese. ctest runs these
// under an English locale; every text is read back through the wide calls.

#include "program_fixture.h"

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";

}  // namespace

class EnglishSystemTest : public ProgramTest {
 protected:
  EnglishSystemTest() : ProgramTest(PROGRAM_EXE, "临时 文件") {}

  void SetUp() override {
    ASSERT_EQ(GetACP(), 1252u) << "runs on an English system only";
    ASSERT_EQ(GetOEMCP(), 437u);
  }
};

TEST_F(EnglishSystemTest, MainWindowAndItsControlsReadRight) {
  Start();
  SaveScreenshot(Main(), "english-system-main-dialog");
  EXPECT_EQ(Main().Item(IDC_RADIO_HDD).Text(), "USB-HDD模式");
  EXPECT_EQ(Main().Item(IDC_RADIO_ZIP).Text(), "USB-ZIP模式");
  EXPECT_EQ(Main().Item(IDC_PORTABLE_DISK).Text(), " 移动硬盘");
  EXPECT_EQ(Main().Item(IDC_TARGET_LIST).Text(), "请选择USB可移动磁盘");
  WaitForTargets({kDriveH});

  Click(IDC_PORTABLE_DISK);
  WaitForTargets({"(hd1): 524288 (256m)", "(hd2): 524288 (256m)"});
  Click(IDC_START);
  EXPECT_EQ(AnswerMessageBox("english-system-no-target"), "请选择USB可移动磁盘!");
}

// The make's script names the temp directory in its short form, which the
// OEM code page that cmd reads it in can spell; the restore's question, the
// confirmation, the boxes and the status line read right on the way.
TEST_F(EnglishSystemTest, JobsSucceedInATempDirectoryNamedInChinese) {
  Start({{"FBINST_DELAY_MS", "300"}});
  SelectTarget(kDriveH);
  Click(IDC_START);
  const e2e::Dialog confirmation = m_program->WaitForDialog(kCaption);
  EXPECT_EQ(confirmation.Item(-1).Text(),
            "本操作将会破坏U盘或者移动硬盘原有数据,且不可恢复,还要继续本操作吗？");
  confirmation.PostCommand(IDOK);
  Main().Item(IDC_STATUS).WaitForText("正在制作请等待....");
  EXPECT_EQ(AnswerMessageBox("english-system-make-done"),
            "恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】");
  EXPECT_EQ(Status(), "U盘系统制作成功！");
  SaveScreenshot(Main(), "english-system-status");
  EXPECT_TRUE(DiskChecksOut(1, "hdd", true));

  Restore(kDriveH);
  EXPECT_EQ(AnswerMessageBox(), "恭喜您,还原成功!请弹出U盘重新插入即可!");
  EXPECT_EQ(Status(), "还原成功,请弹出U盘后重新插入!");
  EXPECT_TRUE(DiskChecksOut(1, "plain"));
}
