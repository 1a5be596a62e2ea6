// Nothing can be put in place of a job's files while the job runs: another
// program's every attempt to overwrite, rename or delete one fails until the
// job has ended. A tool changed between two jobs is the program's own again
// when the second one runs it.

#include <windows.h>

#include "e2e_driver/wait.h"
#include "program_fixture.h"

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";

}  // namespace

class HeldJobFilesTest : public ProgramTest {
 protected:
  // Waits until the tool runs the step, then tries each way of changing
  // each file.
  void TrySwappingWhile(const std::string& step, const std::vector<std::string>& names) {
    e2e::WaitUntil([&] { return ToolLog().find(step) != std::string::npos; }, step);
    for (const std::string& name : names) {
      const std::string path = m_workspace.TempDir() + name;
      const HANDLE writer =
          CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
      EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << name << " opened for writing";
      if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
      EXPECT_FALSE(CopyFileA(FAILING_TOOL, path.c_str(), FALSE)) << name << " overwritten";
      EXPECT_FALSE(MoveFileExA(path.c_str(), (path + ".old").c_str(), MOVEFILE_REPLACE_EXISTING))
          << name << " renamed";
      EXPECT_FALSE(DeleteFileA(path.c_str())) << name << " deleted";
    }
  }
};

TEST_F(HeldJobFilesTest, JobFilesCannotBeChangedWhileTheirJobRuns) {
  Start({{"FBINST_DELAY_MS", "3000"}});
  SelectTarget(kDriveH);
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  TrySwappingWhile("H: format", {"fbinst.exe", "command.bat", "vesk.fba", "fbinst.dsk"});
  EXPECT_EQ(AnswerMessageBox(),
            "恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】");
  EXPECT_TRUE(DiskChecksOut(1, "hdd", true));

  Restore(kDriveH);
  TrySwappingWhile("H: format --raw", {"fbinst.exe", "destro.bat", "fbinst.dsk"});
  EXPECT_EQ(AnswerMessageBox(), "恭喜您,还原成功!请弹出U盘重新插入即可!");
  EXPECT_EQ(ToolLog(), "H: format --extended 105m --force --fat32 --align --primary 8m\n"
                       "H: load \"" + m_workspace.TempDir() + "vesk.fba\"\n"
                       "H: pack\n"
                       "H: format --raw --force\n");
  EXPECT_TRUE(DiskChecksOut(1, "plain"));
}

TEST_F(HeldJobFilesTest, ToolChangedBetweenTwoJobsIsTheProgramsOwnWhenTheSecondRunsIt) {
  Start();
  Restore(kDriveH);
  EXPECT_EQ(AnswerMessageBox(), "恭喜您,还原成功!请弹出U盘重新插入即可!");
  // Between jobs nothing holds it.
  ASSERT_TRUE(CopyFileA(FAILING_TOOL, (m_workspace.TempDir() + "fbinst.exe").c_str(), FALSE));
  Restore(kDriveH);
  EXPECT_EQ(AnswerMessageBox(), "恭喜您,还原成功!请弹出U盘重新插入即可!");
  EXPECT_EQ(ToolLog(), "H: format --raw --force\nH: format --raw --force\n");
}
