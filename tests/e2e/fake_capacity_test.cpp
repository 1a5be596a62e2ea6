// A make on a stick that holds less than it reports (with-wrapping-disk.sh
// provides one): the tool refuses it before writing anything, and the
// failure box tells the user why.

#include <cstdlib>

#include "program_fixture.h"

TEST_F(ProgramTest, MakeOnAFakeCapacityStickSaysWhyItFailed) {
  const char* disks = std::getenv("WRAPPING_DISKS");
  ASSERT_NE(disks, nullptr) << "runs beside with-wrapping-disk.sh";
  std::string folder = std::string("Z:") + disks;
  for (char& c : folder)
    if (c == '/') c = '\\';
  Start({{"FBINST_DISKS", folder}, {"FBINST_DRIVES", "H:=1"}});
  SelectTarget("H:(USB可移动存储设备)");
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  EXPECT_EQ(AnswerMessageBox("message-make-fake-capacity"),
            "制作失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!\r\n"
            "原因:这是扩容盘：标称 512 MB，只有前 64 MB 能正常读写，已拒绝格式化");
  EXPECT_EQ(Status(), "U盘系统制作失败！");
}
