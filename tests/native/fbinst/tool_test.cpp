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
const std::string kRaw = "format --raw --force";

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
  fs::path ReasonFilePath() const { return scratch.Path() / "tool" / "fbinst.err"; }
  std::string ReasonFile() const {
    const std::vector<unsigned char> bytes = scratch.Read("tool/fbinst.err");
    return std::string(bytes.begin(), bytes.end());
  }
  // The reason as standard error showed it, without "fbinst: " and the line end.
  static std::string ReasonOf(const RunResult& result) {
    return result.err.substr(std::string("fbinst: ").size(), result.err.size() - 9);
  }

  // environment: more variables for the tool ("FBINST_FORGET_SECTOR=1 ").
  RunResult Run(const std::vector<std::string>& args, const std::string& environment = "") {
    const std::string env =
        environment + "FBINST_DISKS=" + ShellQuoted((scratch.Path() / "tool" / "disks").string()) +
        " FBINST_DRIVES='H:=2;i:=1' FBINST_LOG=" +
        ShellQuoted((scratch.Path() / "calls.log").string()) + " ";
    return RunShell(env + CommandLine(tool, args), (scratch.Path() / "stderr").string());
  }
  RunResult Run(const std::string& line, const std::string& environment = "") {
    return Run(Words(line), environment);
  }
  // Sectors [first, first + count) of disk (hdN).
  std::vector<unsigned char> Sectors(int n, std::uint64_t first, std::uint64_t count) const {
    std::ifstream image(Disk(n), std::ios::binary);
    image.seekg(static_cast<std::streamoff>(first * 512));
    std::vector<unsigned char> bytes(count * 512);
    image.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }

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

// Each a job of its own, as the program deletes the reason file before each.
TEST_F(Tool, RefusalsSayWhyInOneLineAndLeaveIt) {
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
  for (const auto& c : cases) {
    fs::remove(ReasonFilePath());
    const RunResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args;
    ASSERT_FALSE(result.err.empty()) << c.args;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    EXPECT_NE(result.err.find(c.reasonPart), std::string::npos) << c.args << ": " << result.err;
    EXPECT_TRUE(result.out.empty()) << c.args;
    EXPECT_EQ(ReasonFile(), ReasonOf(result) + "\r\n") << c.args;
  }
}

// The make script runs format, load and pack one after the other whatever
// each ends with: after a failed step none of the later ones writes.
TEST_F(Tool, NoStepWritesAfterAStepOfItsJobFailed) {
  const std::string archive = scratch.Write("good.fba", BuildArchive({{"a.txt", "a"}}));
  ASSERT_EQ(Run("H: " + kHdd).exitCode, 0);
  const std::vector<unsigned char> before = scratch.Read("tool/disks/hd2.img");
  const RunResult format = Run("H: format --extended 105m --force --fat32 --align --primary 9m");
  ASSERT_EQ(format.exitCode, 1);
  std::string reasons = ReasonOf(format) + "\r\n";
  for (const std::string& later : {"H: load " + archive, std::string("H: pack")}) {
    const RunResult refused = Run(later);
    EXPECT_EQ(refused.exitCode, 16) << later;
    EXPECT_NE(refused.err.find("前一步已失败"), std::string::npos) << refused.err;
    reasons += ReasonOf(refused) + "\r\n";
  }
  EXPECT_TRUE(scratch.Read("tool/disks/hd2.img") == before) << "the disk as it was";
  EXPECT_EQ(ReasonFile(), reasons) << "the first step's reason first, each kept";
  EXPECT_EQ(Run("-l").exitCode, 0) << "the listing writes nothing and still runs";

  fs::remove(ReasonFilePath());
  EXPECT_EQ(Run("H: load " + archive).exitCode, 0) << "the next job";
}

// A stick whose sector 233472 keeps nothing: the data partition's boot
// sector, whose volume id is new at each format. Format's read-back fails,
// and the job's load and pack leave the boot area as it was.
TEST_F(Tool, AReadBackThatDiffersStopsTheJobBeforeLoad) {
  const std::string archive = scratch.Write("good.fba", BuildArchive({{"a.txt", "a"}}));
  ASSERT_EQ(Run("H: " + kHdd).exitCode, 0);
  const std::string worn = "FBINST_FORGET_SECTOR=233472 ";
  const RunResult format = Run("H: " + kHdd, worn);
  EXPECT_EQ(format.exitCode, 12);
  EXPECT_NE(format.err.find("写入校验失败"), std::string::npos) << format.err;
  // As the failed format left it (its EFI system partition has a new
  // volume id, as the data partition has).
  const std::vector<unsigned char> bootArea = Sectors(2, 2, 233470);
  EXPECT_EQ(Run("H: load " + archive, worn).exitCode, 16);
  EXPECT_EQ(Run("H: pack", worn).exitCode, 16);
  EXPECT_TRUE(Sectors(2, 2, 233470) == bootArea) << "nothing loaded";
  EXPECT_EQ(ReasonFile().substr(0, ReasonOf(format).size()), ReasonOf(format));
}

// The program leaves what it saw of the chosen disk beside the tool; a disk
// that no longer matches is refused before anything is opened for writing.
TEST_F(Tool, WritesOnlyTheDiskTheUserChose) {
  const struct {
    const char* expectation;
    std::string args;
    int exitCode;
  } cases[] = {
      {"device=(hd1)\r\ndisk=1\r\nsectors=131072\r\n", "(hd1) " + kRaw, 0},
      {"device=i:\r\ndisk=1\r\n", "i: " + kRaw, 0},
      {"device=i:\r\n", "i: " + kRaw, 0},  // the disk under i: was not known
      {"device=(hd1)\r\ndisk=1\r\nsectors=4194304\r\n", "(hd1) " + kRaw, 17},  // swapped
      {"device=i:\r\ndisk=2\r\n", "i: " + kRaw, 17},  // i: moved to another disk
      {"device=(hd10)\r\nsectors=131072\r\n", "(hd1) pack", 17},  // chosen for another device
      {"device=(hd1)\r\nsize=1\r\n", "(hd1) pack", 17},             // not such a record
  };
  for (const auto& c : cases) {
    fs::remove(ReasonFilePath());
    scratch.Write("tool/fbinst.dsk", c.expectation);
    const std::vector<unsigned char> before = scratch.Read("tool/disks/hd1.img");
    const RunResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.expectation << result.err;
    if (c.exitCode == 0) continue;
    EXPECT_NE(result.err.find("所选磁盘已更换，请刷新后重试"), std::string::npos) << result.err;
    EXPECT_TRUE(scratch.Read("tool/disks/hd1.img") == before) << c.expectation;
  }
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
