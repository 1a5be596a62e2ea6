// Starting, finding and ending the program under test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include "e2e_driver/driver_error.h"
#include "e2e_driver/wait.h"
#include "sample_run.h"

using e2e::DriverError;
using e2e::ProgramUnderTest;
using ::testing::HasSubstr;

namespace {

// Binary mode keeps the bytes as the sample wrote them.
std::string FileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text of the DriverError that action throws.
template <typename Action>
std::string FailureOf(Action action) {
  // Without a throw the result is "no failure", which fails the caller's HasSubstr with a readable
  // text. Exceptions of other types pass through to the test framework.
  try {
    action();
  } catch (const DriverError& error) {
    return error.what();
  }
  return "no failure";
}

}  // namespace

TEST(ProgramUnderTest, RunsInItsFolderWithTheTestsEnvironmentAndTheGivenVariables) {
  // Both variables are set in the test's own process: the first must reach the sample by
  // inheritance, the second must lose to the value given in SampleStart.
  SetEnvironmentVariableA(SAMPLE_INHERITED_VARIABLE, "继承的");
  SetEnvironmentVariableA(SAMPLE_NOTE_VARIABLE, "replaced");
  ScratchFolder folder;
  ProgramUnderTest program(SampleStart(folder, {{SAMPLE_NOTE_VARIABLE, "给样例的说明"}}));

  const std::string marker = folder.File(SAMPLE_MARKER_FILE);
  // The marker can exist a moment before its text is in it, as the sample opens it and then fills
  // it. The read therefore comes after the wait for the main window too.
  e2e::WaitUntilFileExists(marker);
  program.WaitForMainWindow();
  EXPECT_EQ(FileContent(marker), "给样例的说明|继承的");
  // A null value removes the variable, so later tests in this process do not pass it on.
  SetEnvironmentVariableA(SAMPLE_INHERITED_VARIABLE, nullptr);
  SetEnvironmentVariableA(SAMPLE_NOTE_VARIABLE, nullptr);
}

TEST_F(SampleDialogTest, FindsTheMainWindowByProcessAndTheDialogByCaption) {
  // #32770 is the window class that Windows gives to dialogs.
  EXPECT_EQ(main.ClassName(), "#32770");
  EXPECT_EQ(main.Text(), "驱动自测样例");
  EXPECT_EQ(program.WaitForDialog("驱动自测样例").Handle(), main.Handle());
  EXPECT_FALSE(program.Windows().FindDialog("别的窗口"));
  EXPECT_FALSE(program.Windows().FindMessageBox());
  EXPECT_TRUE(program.IsRunning());
}

TEST(ProgramUnderTest, EndsAStillRunningProgramWhenLetGo) {
  ScratchFolder folder;
  HANDLE process = nullptr;
  {
    ProgramUnderTest program(SampleStart(folder));
    program.WaitForMainWindow();
    // A handle of the test's own keeps the process object waitable after program is gone;
    // SYNCHRONIZE is all that a wait needs.
    process = OpenProcess(SYNCHRONIZE, FALSE, program.ProcessId());
    ASSERT_TRUE(process);
  }
  // A timeout of 0 does not wait at all: the process must already have ended when the destructor
  // returned.
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0);
  CloseHandle(process);
}

TEST(ProgramUnderTest, FailsAtOnceWhenTheProgramCannotStartOrEndsEarly) {
  ScratchFolder folder;
  EXPECT_THAT(FailureOf([&] { ProgramUnderTest missing({folder.File("missing.exe"), "", {}}); }),
              HasSubstr("could not start"));

  // With this variable set, the sample returns 7 from WinMain before it opens a window, so the
  // wait has to notice the end of the process.
  ProgramUnderTest ending(SampleStart(folder, {{SAMPLE_EXIT_VARIABLE, "7"}}));
  EXPECT_THAT(FailureOf([&] { ending.WaitForMainWindow(); }), HasSubstr("ended with exit code 7"));
  EXPECT_EQ(ending.ExitCode(), 7u);
}

TEST_F(SampleDialogTest, WaitsFailNamingWhatTheyWaitedFor) {
  EXPECT_THAT(FailureOf([&] { program.WaitForMessageBox(200); }),
              HasSubstr("waiting for a message box"));
  // Nothing was clicked, so the status line is still empty and the message must quote it as "".
  EXPECT_THAT(FailureOf([&] { Status().WaitForText("别的", 200); }),
              HasSubstr("to show \"别的\"; it shows \"\""));
  EXPECT_THAT(FailureOf([&] { program.WaitForExit(200); }), HasSubstr("to end"));
  // There is no exit code yet, so asking for one must throw.
  EXPECT_THAT(FailureOf([&] { program.ExitCode(); }), HasSubstr("still running"));
}
