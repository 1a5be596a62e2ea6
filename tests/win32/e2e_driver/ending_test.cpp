// The ways a dialog program is ended from its windows: only a close request
// (WM_CLOSE) runs the sample's close handler, which deletes its marker file.

#include <gtest/gtest.h>

#include <functional>

#include "e2e_driver/wait.h"
#include "sample_run.h"

namespace {

// One way to end the sample, with what it must leave behind.
struct Ending {
  const char* name;
  std::function<void(const e2e::Dialog&)> end;
  // The value the sample passes to EndDialog, which WinMain returns: a control id, or
  // SAMPLE_CLOSED_BY_REQUEST.
  DWORD exitCode;
  bool closeRequest;
};

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

class EndingTheDialog : public SampleDialogTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingTheDialog, EndsTheProgramTheWayItWasAsked) {
  const std::string marker = folder.File(SAMPLE_MARKER_FILE);
  // Without the marker at the start, its absence at the end would prove nothing.
  ASSERT_TRUE(Exists(marker));

  GetParam().end(main);
  if (GetParam().closeRequest) e2e::WaitUntilFileGone(marker);
  EXPECT_EQ(program.WaitForExit(), GetParam().exitCode);
  EXPECT_FALSE(program.IsRunning());
  EXPECT_FALSE(main.Exists());
  // The marker survives exactly when the close handler did not run.
  EXPECT_EQ(Exists(marker), !GetParam().closeRequest);
}

// Escape, Enter and the exit button arrive as WM_COMMAND and end the dialog directly. Alt+F4 and
// SC_CLOSE go through default handling, which turns them into WM_CLOSE, so the marker is deleted.
INSTANTIATE_TEST_SUITE_P(
    Ways, EndingTheDialog,
    ::testing::Values(
        Ending{"EscapeKey", [](const auto& dialog) { dialog.PressKey(VK_ESCAPE); }, IDCANCEL, false},
        Ending{"EnterKey", [](const auto& dialog) { dialog.PressKey(VK_RETURN); }, IDOK, false},
        Ending{"ExitButton", [](const auto& dialog) { dialog.ButtonItem(IDC_EXIT).Click(); },
               IDC_EXIT, false},
        Ending{"AltF4", [](const auto& dialog) { dialog.PressAltF4(); }, SAMPLE_CLOSED_BY_REQUEST,
               true},
        Ending{"CloseCommand", [](const auto& dialog) { dialog.SystemCommand(SC_CLOSE); },
               SAMPLE_CLOSED_BY_REQUEST, true}),
    [](const auto& info) { return std::string(info.param.name); });
