// Ending the program while a make runs asks first; the files that a run
// ended during a job leaves behind are gone at the next start.

#include "program_fixture.h"

#include <windows.h>

#include "e2e_driver/wait.h"
#include "tests/win32/support/running_processes.h"

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";
const char kEndQuestion[] = "磁盘操作尚未完成,现在退出可能导致U盘无法使用!确定要退出吗？";
const char kMakeDone[] =
    "恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】";

struct WayOut {
  const char* name;
  void (*leave)(e2e::Dialog& main);
};

void ClickExit(e2e::Dialog& main) { main.ButtonItem(IDC_EXIT).Click(); }

}  // namespace

class EndDuringMakeTest : public ProgramTest, public ::testing::WithParamInterface<WayOut> {
 protected:
  // Each disk command of the make takes this long.
  void StartSlowMake() {
    Start({{"FBINST_DELAY_MS", "1500"}});
    SelectTarget(kDriveH);
    Click(IDC_START);
    m_program->WaitForDialog(kCaption).PostCommand(IDOK);
    Main().Item(IDC_STATUS).WaitForText("正在制作请等待....");
  }
};

TEST_P(EndDuringMakeTest, AnsweredNoTheMakeGoesOnAndReports) {
  StartSlowMake();
  GetParam().leave(Main());
  EXPECT_EQ(AnswerQuestion(IDNO, std::string("message-end-question-") + GetParam().name),
            kEndQuestion);
  EXPECT_EQ(AnswerMessageBox(), kMakeDone);
  EXPECT_TRUE(m_program->IsRunning());
  EXPECT_TRUE(InTemp("fbinst.exe"));
  EXPECT_EQ(ToolLog(),
            "H: format --extended 105m --force --fat32 --align --primary 8m\n"
            "H: load \"" + m_workspace.TempDir() + "vesk.fba\"\nH: pack\n");
}

TEST_P(EndDuringMakeTest, AnsweredYesTheProgramEnds) {
  StartSlowMake();
  GetParam().leave(Main());
  EXPECT_EQ(AnswerQuestion(IDYES), kEndQuestion);
  WaitForEnd();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndDuringMakeTest,
    ::testing::Values(
        WayOut{"AltF4", [](e2e::Dialog& main) { main.PressAltF4(); }},
        WayOut{"ExitButton", ClickExit},
        WayOut{"SkinCloseButton",
               [](e2e::Dialog& main) { main.ButtonItem(IDC_SKIN_CLOSE).Click(); }},
        WayOut{"Escape", [](e2e::Dialog& main) { main.PressKey(VK_ESCAPE); }},
        // The framework's OK command, as the Enter key in the list's edit
        // field gives it.
        WayOut{"OkCommand", [](e2e::Dialog& main) { main.PostCommand(IDOK); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, NextStartRemovesTheFilesOfARunEndedDuringAJob) {
  Start({{"FBINST_DELAY_MS", "1500"}});
  SelectTarget(kDriveH);
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  Main().Item(IDC_STATUS).WaitForText("正在制作请等待....");
  ClickExit(Main());
  AnswerQuestion(IDYES);
  WaitForEnd();
  // The script goes on alone to its end, and leaves its files behind.
  e2e::WaitUntil([] { return !ProcessRuns("fbinst.exe") && !ProcessRuns("cmd.exe"); },
                 "the script of the ended run to end", 30000);
  ASSERT_TRUE(InTemp("command.bat") && InTemp("vesk.fba"));
  for (const char* name : {"destro.bat", "fbinst.err"})
    CloseHandle(CreateFileA((m_workspace.TempDir() + name).c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, 0, nullptr));

  Start();
  EXPECT_EQ(m_workspace.FileNames(), std::vector<std::string>{"fbinst.exe"});
}
