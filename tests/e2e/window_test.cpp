// The window menu's About box and the ways of leaving the program.

#include "program_fixture.h"

namespace {
const char kAboutCaption[] = "关于OrnakU盘启动盘制作工具";
}  // namespace

// Windows keeps the low four bits of a system command for itself. Masked with 0xFFF0, 16 and 31
// both give 16, while their neighbours 15 and 32 give 0 and 32, so the four values test both edges
// of the range.
TEST_F(ProgramTest, SystemCommands16To31OpenTheAboutBox) {
  Start();
  for (UINT command : {16u, 31u}) {
    Main().SystemCommand(command);
    const e2e::Dialog about = m_program->WaitForDialog(kAboutCaption);
    if (command == 16) SaveScreenshot(about, "about-box");
    about.PressKey(VK_ESCAPE);
    about.WaitUntilGone();
  }
  for (UINT command : {15u, 32u}) {
    Main().SystemCommand(command);
    Click(IDC_REFRESH);  // handled after the system command
    Main().ComboItem(IDC_TARGET_LIST).WaitForText("请选择可移动磁盘");
    EXPECT_FALSE(m_program->Windows().FindDialog(kAboutCaption).has_value()) << command;
    // Replaces the prompt, so that the next round waits for a new refresh instead of finding the
    // text left by this one.
    Main().ComboItem(IDC_TARGET_LIST).Select("H:(USB可移动存储设备)");
  }
  EXPECT_TRUE(m_program->IsRunning());
}

struct WayOut {
  const char* name;
  // A plain function pointer suffices because the lambdas below capture nothing.
  void (*leave)(e2e::Dialog& main);
  bool removesTheTool;
};

class LeaveTest : public ProgramTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(LeaveTest, EndsTheProgram) {
  Start();
  GetParam().leave(Main());
  WaitForEnd();
  // Checked only after the program has ended, since the tool may be removed on the way out. Of the
  // ways listed, Alt+F4 alone expects it gone.
  EXPECT_EQ(InTemp("fbinst.exe"), !GetParam().removesTheTool);
}

// Each row's name becomes part of its test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(
        WayOut{"ExitButton", [](e2e::Dialog& main) { main.ButtonItem(IDC_EXIT).Click(); }, false},
        WayOut{"SkinCloseButton",
               [](e2e::Dialog& main) { main.ButtonItem(IDC_SKIN_CLOSE).Click(); }, false},
        WayOut{"Escape", [](e2e::Dialog& main) { main.PressKey(VK_ESCAPE); }, false},
        // Enter in the list's edit field: the dialog's OK command.
        WayOut{"Enter", [](e2e::Dialog& main) { main.PressKey(VK_RETURN); }, false},
        WayOut{"AltF4", [](e2e::Dialog& main) { main.PressAltF4(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });
