// A held file under Wine's share modes: the program's bytes, and nobody
// else can change the file while it is held.

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>

#include "tests/win32/support/wine_workspace.h"
#include "win32/held_file.h"

namespace {

const std::string kBytes = "@echo off\r\nexit";

class HeldFileTest : public ::testing::Test {
 protected:
  // The size leaves out the string's terminating zero. The hold lasts as long as the returned
  // pointer, so callers must keep it.
  std::unique_ptr<CHeldFile> Hold() const {
    return CHeldFile::Hold(m_path, kBytes.data(), static_cast<DWORD>(kBytes.size()));
  }
  std::string Content() const {
    std::ifstream in(m_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The temporary stream closes the file at the end of the statement, so no handle of the test's
  // own is left to block a later Hold.
  void Write(const std::string& text) const { std::ofstream(m_path, std::ios::binary) << text; }

  WineWorkspace m_workspace{"ornak held"};
  // Built from m_workspace, which therefore has to be declared first.
  std::string m_path = m_workspace.TempDir() + "command.bat";
};

}  // namespace

TEST_F(HeldFileTest, HoldsExactlyTheBytesWhateverTheFileHeldBefore) {
  // The empty string stands for a missing file. The others are the right bytes, the same bytes one
  // short, and different text of the same length of 15, which a comparison of sizes alone would
  // accept.
  for (const char* before : {"", "@echo off\r\nexit", "@echo off\r\nexi", "planted\r\nexit 0"}) {
    if (*before) Write(before); else DeleteFileA(m_path.c_str());
    const std::unique_ptr<CHeldFile> held = Hold();
    ASSERT_TRUE(held) << before;
    EXPECT_EQ(Content(), kBytes) << "read while held, " << before;
  }
}

TEST_F(HeldFileTest, NoOtherHandleCanWriteRenameOrDeleteItWhileHeld) {
  std::unique_ptr<CHeldFile> held = Hold();
  ASSERT_TRUE(held);
  // This handle is willing to share reading and writing, so a refusal comes from the holder's
  // share mode.
  const HANDLE writer = CreateFileA(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "opened for writing";
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_FALSE(MoveFileA(m_path.c_str(), (m_path + ".moved").c_str()));
  EXPECT_FALSE(DeleteFileA(m_path.c_str()));
  // Sharing only reading would make this open fail if the holder still had write access, so
  // success also shows that it has none.
  const HANDLE reader = CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "reading stays allowed";
  if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
  EXPECT_EQ(Content(), kBytes);

  held.reset();
  EXPECT_TRUE(DeleteFileA(m_path.c_str())) << "let go";
}

TEST_F(HeldFileTest, FileThatAnotherProgramKeepsOpenForWritingIsNotHeld) {
  Write("planted");
  // The writer shares everything, so the sharing violation arises from what Hold refuses to share.
  // The error is read before CloseHandle can change it.
  const HANDLE writer = CreateFileA(m_path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(Hold());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(writer);
  EXPECT_TRUE(Hold()) << "once it is closed";
}
