// The tool's Windows build under Wine, on image files: the command lines of
// the job scripts, the listing, a refusal's reason beside the tool, and the
// images judged by the Linux tools.

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>

#include "tests/win32/support/wine_workspace.h"

namespace {

// The exit code starts at 0, which reads as success, so Run has to overwrite it when no process
// starts.
struct ToolRun {
  DWORD exitCode = 0;
  std::string out;
  std::string err;
};

// Binary mode keeps the CR LF pairs that the tests compare. A file that cannot be opened reads as
// an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The child can write through the handle only because it is inheritable. CREATE_ALWAYS empties the
// file, so out.txt and err.txt hold the latest run alone.
HANDLE InheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

class WindowsTool : public ::testing::Test {
 protected:
  // A folder name with blanks and Chinese, as a user's temp directory may have.
  WindowsTool() : m_workspace("工具 测试") {
    // The tool leaves fbinst.err beside itself, so running a copy keeps that file inside the
    // workspace.
    m_tool = m_workspace.TempDir() + "fbinst.exe";
    EXPECT_TRUE(CopyFileA(TOOL_INPUT, m_tool.c_str(), FALSE));
    // Sizes are in bytes: 256 MiB is 524288 sectors of 512 bytes and 100 MiB is 204800, the counts
    // that the listing shows.
    m_workspace.AddDisk(1, 256ull << 20);
    m_workspace.AddDisk(2, 100ull << 20);
  }

  // Runs the tool to its end with its output sent to two files, then returns their contents with
  // the exit code.
  ToolRun Run(const std::string& arguments) {
    const std::string outPath = m_workspace.TempDir() + "out.txt";
    const std::string errPath = m_workspace.TempDir() + "err.txt";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = InheritableFile(outPath);
    startup.hStdError = InheritableFile(errPath);
    // The quotes hold the path together across the blank in the folder name. CreateProcessA takes
    // a writable buffer, hence the named string.
    std::string line = "\"" + m_tool + "\" " + arguments;
    PROCESS_INFORMATION process = {};
    ToolRun run;
    if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
      // A tool still running after two minutes reports STILL_ACTIVE (259), which fails a check for
      // 0.
      WaitForSingleObject(process.hProcess, 120000);
      GetExitCodeProcess(process.hProcess, &run.exitCode);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    } else {
      // Marks a process that never started, as the default of 0 would pass for success.
      run.exitCode = 9999;
    }
    CloseHandle(startup.hStdOutput);
    CloseHandle(startup.hStdError);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    return run;
  }

  WineWorkspace m_workspace;
  std::string m_tool;
};

// The 105m asked for here fits on the 256 MiB disk but not on the 100 MiB one, which the refusal
// test relies on.
const char kHdd[] = " format --extended 105m --force --fat32 --align --primary 8m";
const char kZip[] = " format --extended 105m --force --zip --fat32 --align --primary 8m";

}  // namespace

TEST_F(WindowsTool, MakesAndRestoresADiskAsTheScriptsDo) {
  const std::string load = " load \"" + std::string(ARCHIVE_INPUT) + "\"";
  // Both names mean disk 1, whose image is checked in either round. A round ends with a raw
  // format, so the second one starts from a plain disk again.
  for (const char* device : {"H:", "(hd1)"}) {
    SCOPED_TRACE(device);
    ASSERT_EQ(Run(device + std::string(kHdd)).exitCode, 0u);
    EXPECT_TRUE(ImageChecksOut(m_workspace.DiskImage(1), "hdd"));
    // The message is evaluated only on failure, when it runs the load a second time to get its
    // error text.
    ASSERT_EQ(Run(device + load).exitCode, 0u) << Run(device + load).err;
    ASSERT_EQ(Run(device + std::string(" pack")).exitCode, 0u);
    EXPECT_TRUE(ImageChecksOut(m_workspace.DiskImage(1), "hdd", true));
    // The star marks disk 1 while it carries the tool's format; it is gone after the raw format
    // below.
    EXPECT_EQ(Run("-l").out, "(hd1): 524288 (256m) *\r\n(hd2): 204800 (100m)\r\n");

    ASSERT_EQ(Run(device + std::string(kZip)).exitCode, 0u);
    ASSERT_EQ(Run(device + load).exitCode, 0u);
    EXPECT_TRUE(ImageChecksOut(m_workspace.DiskImage(1), "zip", true));

    ASSERT_EQ(Run(device + std::string(" format --raw --force")).exitCode, 0u);
    EXPECT_TRUE(ImageChecksOut(m_workspace.DiskImage(1), "plain"));
    EXPECT_EQ(Run("-l").out, "(hd1): 524288 (256m)\r\n(hd2): 204800 (100m)\r\n");
  }
  EXPECT_EQ(GetFileAttributesA((m_workspace.TempDir() + "fbinst.err").c_str()), INVALID_FILE_ATTRIBUTES)
      << "no failure, no reason file";
}

TEST_F(WindowsTool, ARefusalLeavesTheDiskAndItsReasonBesideTheTool) {
  const std::string before = m_workspace.TempDir() + "hd2 before.img";
  ASSERT_TRUE(CopyFileA(m_workspace.DiskImage(2).c_str(), before.c_str(), FALSE));
  const ToolRun tooSmall = Run(std::string("(hd2)") + kHdd);
  EXPECT_EQ(tooSmall.exitCode, 6u);
  EXPECT_NE(tooSmall.err.find("301056"), std::string::npos) << tooSmall.err;
  EXPECT_TRUE(SameFileContent(m_workspace.DiskImage(2), before));
  // The other test passes the raw format with --force and gets 0; without it the tool exits with 1
  // and must leave the image alone.
  const ToolRun usage = Run("(hd2) format --raw");
  EXPECT_EQ(usage.exitCode, 1u);
  EXPECT_TRUE(SameFileContent(m_workspace.DiskImage(2), before));

  // Each reason as stderr showed it (without "fbinst: " and its line end),
  // one CR LF line each, in code page 936 as every text of the tool.
  auto reasonOf = [](const std::string& err) { return err.substr(8, err.find_last_not_of("\r\n") - 7); };
  // The prefix is 8 characters long, so a last kept character at index n gives a length of n - 7:
  // "fbinst: abc" ends at 10 and yields 3. The second reason follows the first, so a later failure
  // must append to the file and not replace it.
  EXPECT_EQ(ReadAll(m_workspace.TempDir() + "fbinst.err"),
            reasonOf(tooSmall.err) + "\r\n" + reasonOf(usage.err) + "\r\n");
  EXPECT_NE(ReadAll(m_workspace.TempDir() + "fbinst.err").find("磁盘太小"), std::string::npos);
}
