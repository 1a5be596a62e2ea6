// The project's screenshot of the whole X display (scripts/screenshot.sh,
// used by make run and make docs) shows a message box of the program
// painted, as the program's own screen shows it, not as a black rectangle.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_driver/screenshot.h"
#include "e2e_driver/wait.h"
#include "program_fixture.h"
#include "tests/win32/support/linux_shell.h"

namespace {

// The display's pixels as scripts/screenshot.sh takes them, raw RGB rows
// from the top; empty when the script fails.
std::vector<unsigned char> CaptureDisplay(std::string& report) {
  const std::string file = "Z:\\tmp\\ornak-screen-capture-" + std::to_string(GetCurrentProcessId()) + ".rgb";
  const LinuxShellResult run = RunLinuxShell(ShellWord(SCREENSHOT_SCRIPT) + " " +
                                             ShellWord("rgb:" + LinuxPathOf(file)));
  report = run.finished ? "exit code " + std::to_string(run.exitCode) + ": " + run.output
                        : "the script did not finish";
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> rgb{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  DeleteFileA(file.c_str());
  return run.finished && run.exitCode == 0 ? rgb : std::vector<unsigned char>{};
}

}  // namespace

TEST_F(ProgramTest, ScreenshotOfTheDisplayShowsAMessageBoxPainted) {
  Start();
  Click(IDC_START);  // nothing selected: a box says so
  const e2e::MessageBoxWindow box = WaitForMessageBox();
  const RECT at = box.ScreenRect();
  // The box as the program's screen shows it, once it has painted.
  e2e::WaitUntil([&] { return e2e::Screenshot::Of(box).PixelAt(5, (at.bottom - at.top) / 2) != 0; },
                 "the box to be painted");
  // Wine paints a box's parts one after the other, so the program's pixels
  // and the display's capture may differ for a moment: they are compared
  // again until they agree, a few times at most. A capture that paints
  // pop-ups black never agrees.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  int same = 0, black = 0, all = -1;
  for (int attempt = 0; attempt < 10 && same != all; ++attempt) {
    if (attempt > 0) Sleep(200);
    const e2e::Screenshot shown = e2e::Screenshot::Of(box);
    std::string report;
    const std::vector<unsigned char> rgb = CaptureDisplay(report);
    ASSERT_EQ(rgb.size(), static_cast<std::size_t>(width) * height * 3) << report;
    same = black = 0;
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x) {
        const unsigned char* p =
            &rgb[(static_cast<std::size_t>(at.top + y) * width + at.left + x) * 3];
        const COLORREF captured = RGB(p[0], p[1], p[2]);
        same += captured == shown.PixelAt(x, y);
        black += captured == RGB(0, 0, 0);
      }
    all = shown.Width() * shown.Height();
  }
  EXPECT_EQ(same, all) << black << " of " << all << " pixels of the box are black in the capture";
  box.PostCommand(IDOK);
}
