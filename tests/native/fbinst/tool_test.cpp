// The tool as the scripts run it, on image files: the listing, the
// refusals (exit code, one line of reason on standard error and in the
// reason file beside the tool, nothing written) and the call log.

#include <gtest/gtest.h>

#include <filesystem>

#include "archive_fixture.h"
#include "tool_run.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMiB = 1 << 20;
const std::string kHdd = "format --extended 105m --force --fat32 --align --primary 8m";
const std::string kZip = "format --extended 105m --force --zip --fat32 --align --primary 8m";

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

class Tool : public ::testing::Test {
 protected:
  void SetUp() override {
    // A copy of the tool of its own, so that its reason file is this test's.
    fs::create_directories(scratch.Path() / "tool" / "disks");
    tool = (scratch.Path() / "tool" / "fbinst").string();
    fs::copy_file(FBINST_TOOL, tool);
    AddDisk(1, 64 * kMiB);
    AddDisk(10, 2048 * kMiB);
    AddDisk(2, 1024 * kMiB);
  }

  void AddDisk(int n, std::uintmax_t bytes) {
    const fs::path image = Disk(n);
    std::ofstream{image};
    fs::resize_file(image, bytes);
  }
  fs::path Disk(int n) const {
    return scratch.Path() / "tool" / "disks" / ("hd" + std::to_string(n) + ".img");
  }
  std::string ReasonFile() const {
    const std::vector<unsigned char> bytes = scratch.Read("tool/fbinst.err");
    return std::string(bytes.begin(), bytes.end());
  }

  RunResult Run(const std::vector<std::string>& args) {
    const std::string env =
        "FBINST_DISKS=" + ShellQuoted((scratch.Path() / "tool" / "disks").string()) +
        " FBINST_DRIVES='H:=2;i:=1' FBINST_LOG=" +
        ShellQuoted((scratch.Path() / "calls.log").string()) + " ";
    return RunShell(env + CommandLine(tool, args), (scratch.Path() / "stderr").string());
  }
  RunResult Run(const std::string& line) { return Run(Words(line)); }

  ScratchFolder scratch;
  std::string tool;
};

}  // namespace

TEST_F(Tool, ListsDisksInAscendingOrderAndMarksOurBootLayout) {
  RunResult listed = Run("-l");
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_EQ(listed.out, "(hd1): 131072 (64m)\n(hd2): 2097152 (1g)\n(hd10): 4194304 (2g)\n");
  ASSERT_EQ(Run("H: " + kHdd).exitCode, 0) << Run("H: " + kHdd).err;
  ASSERT_EQ(Run("(hd10) " + kZip).exitCode, 0);
  EXPECT_EQ(Run("-l").out, "(hd1): 131072 (64m)\n(hd2): 2097152 (1g) *\n(hd10): 4194304 (2g) *\n");
  ASSERT_EQ(Run("(hd10) format --raw --force").exitCode, 0);
  EXPECT_EQ(Run("-l").out, "(hd1): 131072 (64m)\n(hd2): 2097152 (1g) *\n(hd10): 4194304 (2g)\n")
      << "a restored disk is no longer marked";
  EXPECT_FALSE(fs::exists(scratch.Path() / "tool" / "fbinst.err")) << "no failure, no reason file";
}

TEST_F(Tool, RefusalsSayWhyInOneLineAndKeepEachReason) {
  const std::string archive = scratch.Write("good.fba", BuildArchive({{"a.txt", "a"}}));
  const struct {
    std::string args;
    int exitCode;
    const char* reasonPart;
  } cases[] = {
      {"", 1, "fbinst -l"},
      {"H: format --raw", 1, "缺少选项 --force。用法：fbinst -l"},
      {"H: format --extended 105m --force --fat32 --align --primary 9m", 1, "9m"},
      {"H: pack now", 1, "now。用法：fbinst -l"},
      {"J: format --raw --force", 2, "J:"},
      {"(hd3) pack", 2, "(hd3)"},
      {"i: " + kHdd, 6, "301056"},  // 64 MiB: too small, the minimum in the message
      {"H: load " + archive, 8, "format"},
      {"H: pack", 8, "format"},
  };
  std::string reasons;
  for (const auto& c : cases) {
    const RunResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args;
    ASSERT_FALSE(result.err.empty()) << c.args;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    EXPECT_NE(result.err.find(c.reasonPart), std::string::npos) << c.args << ": " << result.err;
    EXPECT_TRUE(result.out.empty()) << c.args;
    reasons += result.err.substr(std::string("fbinst: ").size(), result.err.size() - 9) + "\r\n";
  }
  EXPECT_EQ(ReasonFile(), reasons) << "each failure's reason appended, none removed";
}

TEST_F(Tool, HelpIsNoFailure) {
  const RunResult help = Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* line : {"fbinst -l", "--raw --force", "load", "pack", "--zip"})
    EXPECT_NE(help.out.find(line), std::string::npos) << line;
  EXPECT_FALSE(fs::exists(scratch.Path() / "tool" / "fbinst.err"));
}

TEST_F(Tool, LogsEveryCallAsOneLine) {
  Run("-l");
  Run({"H:", "load", (scratch.Path() / "a b.fba").string()});
  Run("(hd9) pack");
  const std::vector<unsigned char> log = scratch.Read("calls.log");
  EXPECT_EQ(std::string(log.begin(), log.end()),
            "-l\nH: load \"" + (scratch.Path() / "a b.fba").string() + "\"\n(hd9) pack\n");
}
