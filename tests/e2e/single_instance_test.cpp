// A second start of the program while one runs: it opens no window of its
// own, brings the running one to the front and ends, having written
// nothing to the temp directory.

#include <tuple>

#include "e2e_driver/wait.h"
#include "program_fixture.h"

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";

// What the temp directory holds: each file's name, size and last write.
using FileState = std::tuple<std::string, DWORD, DWORD, DWORD>;

std::vector<FileState> StateOf(const std::string& dir) {
  std::vector<FileState> state;
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((dir + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return state;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    state.emplace_back(found.cFileName, found.nFileSizeLow, found.ftLastWriteTime.dwLowDateTime,
                       found.ftLastWriteTime.dwHighDateTime);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return state;
}

}  // namespace

class SecondStartTest : public ProgramTest {
 protected:
  // Starts the program again as the user would; returns once that copy has
  // ended, with the milliseconds it took.
  DWORD StartSecondCopy() {
    const DWORD start = GetTickCount();
    const e2e::ProgramUnderTest second(e2e::ProgramStart{m_executable, "", {}});
    EXPECT_EQ(second.WaitForExit(5000), 0u);
    const DWORD took = GetTickCount() - start;
    RecordProperty("second_copy_ms", static_cast<int>(took));
    return took;
  }
};

TEST_F(SecondStartTest, WhileTheFirstIdlesItShowsTheFirstAgainAndEnds) {
  Start();
  ASSERT_TRUE(Minimise());
  const std::vector<FileState> before = StateOf(m_workspace.TempDir());

  StartSecondCopy();
  e2e::WaitUntil([&] { return !IsIconic(Main().Handle()); }, "the first copy's window restored");
  e2e::WaitUntil([&] { return GetForegroundWindow() == Main().Handle(); },
                 "the first copy's window in front");
  EXPECT_EQ(StateOf(m_workspace.TempDir()), before) << "the second copy wrote nothing";
  EXPECT_TRUE(m_program->IsRunning());
}

TEST_F(SecondStartTest, DuringASlowMakeTheJobGoesOnUntouched) {
  Start({{"FBINST_DELAY_MS", "1500"}});
  SelectTarget(kDriveH);
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  e2e::WaitUntil([&] { return !ToolLog().empty(); }, "the make's script to run");
  const std::vector<FileState> before = StateOf(m_workspace.TempDir());

  StartSecondCopy();
  EXPECT_EQ(StateOf(m_workspace.TempDir()), before) << "script and archive untouched";
  EXPECT_EQ(AnswerMessageBox(),
            "恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】");
  EXPECT_EQ(ToolLog(),
            "H: format --extended 105m --force --fat32 --align --primary 8m\n"
            "H: load \"" + m_workspace.TempDir() + "vesk.fba\"\nH: pack\n")
      << "one make, by the first copy";
}
