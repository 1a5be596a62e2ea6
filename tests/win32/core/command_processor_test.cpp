// The command processor that runs the listing and the scripts: the
// system's own, in the given working directory, bounded in time together
// with the programs it started, and waited for while the calling thread's
// windows go on answering.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "res/resource_ids.h"
#include "tests/win32/support/running_processes.h"
#include "tests/win32/support/wine_workspace.h"
#include "win32/command_processor.h"
#include "win32/write_resource.h"

namespace {

constexpr unsigned kGenerousLimitMs = 60000;

std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Our tool in the temp directory, each listing of which takes delayMs.
class CommandProcessorTest : public ::testing::Test {
 protected:
  CommandProcessorTest() {
    WriteResourceToFile(m_workspace.TempDir() + "fbinst.exe", IDR_FBINST_EXE, "EXE");
    m_workspace.AddDisk(1, 1 << 20);
  }
  ~CommandProcessorTest() override { SetEnvironmentVariableA("FBINST_DELAY_MS", nullptr); }

  CommandOutcome RunSlowListing(unsigned delayMs, unsigned limitMs) {
    SetEnvironmentVariableA("FBINST_DELAY_MS", std::to_string(delayMs).c_str());
    const std::string& temp = m_workspace.TempDir();
    return m_commands.Run("\"" + temp + "fbinst.exe\" -l>\"" + temp + "config.ini\"", temp,
                          limitMs);
  }

  WineWorkspace m_workspace{"ornak commands"};
  CCommandProcessor m_commands;
};

}  // namespace

// COMSPEC names the command processor for the C run time's system(); a
// user can point it anywhere.
TEST_F(CommandProcessorTest, RunsTheSystemsCommandProcessorInTheWorkingDirectory) {
  SetEnvironmentVariableA("COMSPEC", "C:\\nowhere\\planted.exe");
  const std::string& temp = m_workspace.TempDir();
  EXPECT_EQ(m_commands.Run("cd>\"where.txt\"", temp, kGenerousLimitMs), CommandOutcome::kEnded);
  SetEnvironmentVariableA("COMSPEC", nullptr);
  EXPECT_EQ(Content(temp + "where.txt"), temp.substr(0, temp.size() - 1) + "\r\n");

  EXPECT_EQ(RunSlowListing(0, kGenerousLimitMs), CommandOutcome::kEnded);
  EXPECT_EQ(Content(temp + "config.ini"), "(hd1): 2048 (1m)\r\n") << "quoted paths kept";
  EXPECT_EQ(m_commands.Run("cd", temp + "missing\\", kGenerousLimitMs),
            CommandOutcome::kNotStarted);
}

TEST_F(CommandProcessorTest, CommandStillRunningAtTheLimitIsEndedWithTheToolItStarted) {
  std::atomic<bool> toolRan{false};
  std::thread watcher([&] {
    for (int i = 0; i < 200 && !toolRan; ++i, Sleep(20)) toolRan = ProcessRuns("fbinst.exe");
  });
  const DWORD start = GetTickCount();
  EXPECT_EQ(RunSlowListing(30000, 4000), CommandOutcome::kEndedAtLimit);
  EXPECT_LT(GetTickCount() - start, 10000u);
  watcher.join();
  EXPECT_TRUE(toolRan) << "the tool ran before the limit";
  EXPECT_FALSE(ProcessRuns("fbinst.exe")) << "and was ended with the command processor";
  EXPECT_TRUE(DeleteFileA((m_workspace.TempDir() + "config.ini").c_str()))
      << "nothing holds the listing file any more";
}

// Before, the listing blocked the dialog's thread until the tool ended: a
// message sent to its windows waited for as long.
TEST_F(CommandProcessorTest, WindowsOfTheWaitingThreadGoOnAnswering) {
  const HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  std::atomic<bool> toolRan{false};
  std::atomic<bool> answered{false};
  std::thread other([&] {
    for (int i = 0; i < 200 && !toolRan; ++i, Sleep(20)) toolRan = ProcessRuns("fbinst.exe");
    DWORD_PTR result = 0;
    answered = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 1500, &result) != 0;
  });
  EXPECT_EQ(RunSlowListing(6000, kGenerousLimitMs), CommandOutcome::kEnded);
  other.join();
  DestroyWindow(window);
  EXPECT_TRUE(toolRan) << "asked while the tool listed";
  EXPECT_TRUE(answered) << "answered within 1.5 s";
}
