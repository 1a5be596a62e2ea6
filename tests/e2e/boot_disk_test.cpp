// The first half of the whole road: a make through the program's window
// on an image file, which then goes where E2E_BOOT_IMAGE says, for the boot
// test to start it in QEMU (tests/boot/program-made-disk.sh).

#include <cstdlib>

#include "program_fixture.h"

TEST_F(ProgramTest, MakesADiskForTheBootTest) {
  const char* const keep = std::getenv("E2E_BOOT_IMAGE");
  ASSERT_NE(keep, nullptr) << "E2E_BOOT_IMAGE names where the made disk goes";
  Start();
  SelectTarget("H:(USB可移动存储设备)");
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  ASSERT_EQ(AnswerMessageBox(),
            "恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】");
  // A rename: the image stays sparse.
  ASSERT_TRUE(MoveFileExA(m_workspace.DiskImage(1).c_str(), keep, MOVEFILE_REPLACE_EXISTING))
      << "cannot move the made disk to " << keep << ": error " << GetLastError();
}
