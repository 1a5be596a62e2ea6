// The tool's listing runs unseen and the dialog goes on answering while a
// slow disk holds the tool.

#include <windows.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "e2e_driver/wait.h"
#include "program_fixture.h"

namespace {

// Every visible top-level window that was not there when it began, by its
// class, watched every few milliseconds from a thread of its own.
class WindowWatcher {
 public:
  WindowWatcher() : m_before(VisibleWindows()), m_thread([this] { Watch(); }) {}
  ~WindowWatcher() { Stop(); }

  std::set<std::string> Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    return m_appeared;
  }

 private:
  static BOOL CALLBACK AddIfVisible(HWND window, LPARAM windows) {
    if (IsWindowVisible(window)) reinterpret_cast<std::set<HWND>*>(windows)->insert(window);
    return TRUE;
  }
  static std::set<HWND> VisibleWindows() {
    std::set<HWND> windows;
    EnumWindows(&AddIfVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
  }

  void Watch() {
    while (!m_stop) {
      for (const HWND window : VisibleWindows()) {
        if (m_before.count(window)) continue;
        char className[256] = {};
        GetClassNameA(window, className, sizeof className);
        m_appeared.insert(className);
      }
      Sleep(5);
    }
  }

  const std::set<HWND> m_before;
  std::set<std::string> m_appeared;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

const std::vector<std::string> kToolDisks = {"(hd1): 524288 (256m)", "(hd2): 524288 (256m)"};

}  // namespace

TEST_F(ProgramTest, ToolListingShowsNoConsoleWindow) {
  Start();
  WindowWatcher watcher;
  Click(IDC_PORTABLE_DISK);
  WaitForTargets(kToolDisks);
  Click(IDC_REFRESH);
  Main().ComboItem(IDC_TARGET_LIST).WaitForText("请选择可移动磁盘");
  EXPECT_EQ(ToolLog(), "-l\n-l\n");
  EXPECT_EQ(watcher.Stop(), std::set<std::string>{}) << "windows that appeared while it listed";
}

// The listing waits for a tool that takes seconds; meanwhile the dialog
// answers at once and handles what the user does.
TEST_F(ProgramTest, DialogAnswersWhileTheToolLists) {
  Start({{"FBINST_DELAY_MS", "4000"}});
  Click(IDC_PORTABLE_DISK);
  e2e::WaitUntil([&] { return ToolLog() == "-l\n"; }, "the tool to list");
  DWORD_PTR result = 0;
  EXPECT_NE(SendMessageTimeoutA(Main().Handle(), WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result), 0)
      << "no answer within 1 s";
  Click(IDC_RADIO_ZIP);
  e2e::WaitUntil([&] { return Checked(IDC_RADIO_ZIP); }, "the click on USB-ZIP", 2000);
  EXPECT_TRUE(TargetEntries().empty()) << "still listing";
  WaitForTargets(kToolDisks);
}
