// The program on a system whose code page is not 936: an English Windows
// (code page 1252, OEM code page 437), whose narrow calls cannot carry a
// Chinese text. ctest runs these under an English locale; every text is
// read back through the wide calls.

#include "program_fixture.h"

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";

}  // namespace

// The temp directory's name, code page 936: one that neither of the
// system's code pages can spell, one that both spell, each in its own bytes
// (é is 0xE9 in 1252 and 0x82 in 437), and one that only the ANSI code page
// spells (€ is 0x80 in 1252, and not in 437).
class EnglishSystemTest : public ProgramTest, public ::testing::WithParamInterface<const char*> {
 protected:
  EnglishSystemTest() : ProgramTest(PROGRAM_EXE, GetParam()) {}

  void SetUp() override {
    ASSERT_EQ(GetACP(), 1252u) << "runs on an English system only";
    ASSERT_EQ(GetOEMCP(), 437u);
  }
};

TEST_P(EnglishSystemTest, WindowsAndListsReadRight) {
  Start();
  SaveScreenshot(Main(), "english-system-main-dialog");
  EXPECT_EQ(Main().Item(IDC_RADIO_HDD).Text(), "USB-HDD模式");
  EXPECT_EQ(Main().Item(IDC_RADIO_ZIP).Text(), "USB-ZIP模式");
  EXPECT_EQ(Main().Item(IDC_PORTABLE_DISK).Text(), " 移动硬盘");
  EXPECT_EQ(Main().Item(IDC_TARGET_LIST).Text(), "请选择USB可移动磁盘");
  WaitForTargets({kDriveH});

  Click(IDC_START);
  EXPECT_EQ(AnswerMessageBox("english-system-no-target"), "请选择USB可移动磁盘!");
  Main().SystemCommand(ID_SYSMENU_ABOUT);
  const e2e::Dialog about = m_program->WaitForDialog("关于OrnakU盘启动盘制作工具");
  about.PressKey(VK_ESCAPE);
  about.WaitUntilGone();

  // The listing runs the tool in the temp directory.
  Click(IDC_PORTABLE_DISK);
  WaitForTargets({"(hd1): 524288 (256m)", "(hd2): 524288 (256m)"});
}

// The scripts name the temp directory as cmd reads it: in its short form
// when a code page lacks one of its characters, and in the OEM code page.
TEST_P(EnglishSystemTest, JobsSucceedAndTheirTextsReadRight) {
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

INSTANTIATE_TEST_SUITE_P(TempDirectories, EnglishSystemTest, ::testing::Values("临时 文件", "ornak é", "ornak €"),
                         [](const auto& info) {
                           return std::string(info.index == 0   ? "Chinese"
                                              : info.index == 1 ? "Accented"
                                                                : "Euro");
                         });
