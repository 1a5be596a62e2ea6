// What the tool writes on sparse image files, judged by tools no one here
// wrote (tests/disk/check-image.sh: sfdisk, fsck.fat, mtools, tar), the
// data partition kept through load and pack, every refusal leaving the
// image as it was, and the MBR's notice as a PC shows it on COM1 (QEMU).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "archive_fixture.h"
#include "tool_run.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMiB = 1 << 20;
const char kHdd[] = "format --extended 105m --force --fat32 --align --primary 8m";
const char kZip[] = "format --extended 105m --force --zip --fat32 --align --primary 8m";
const char kRaw[] = "format --raw --force";
constexpr std::uint64_t kDataOffset = 233472ull * 512;

class DiskTools : public ::testing::Test {
 protected:
  // A copy of the tool of its own, so that its reason file is this test's.
  void SetUp() override {
    fs::create_directories(scratch.Path() / "tool");
    fs::copy_file(FBINST_TOOL, tool);
  }
  // As the program does before each job: a failure of an earlier job does
  // not stop this one.
  void NextJob() { fs::remove(scratch.Path() / "tool" / "fbinst.err"); }

  fs::path Image(std::uintmax_t bytes) {
    const fs::path image = scratch.Path() / "hd1.img";
    fs::remove(image);
    std::ofstream{image};
    fs::resize_file(image, bytes);
    return image;
  }
  RunResult Shell(const std::string& command) {
    return RunShell(command, (scratch.Path() / "err").string());
  }
  RunResult Tool(const std::string& args) {
    return Shell("FBINST_DISKS=" + ShellQuoted(scratch.Path().string()) + " " +
                 ShellQuoted(tool.string()) + " '(hd1)' " + args);
  }
  RunResult Check(const char* layout, bool loaded = false) {
    return Shell(ShellQuoted(CHECK_IMAGE) + " " +
                 ShellQuoted((scratch.Path() / "hd1.img").string()) + " " + layout +
                 (loaded ? " --loaded" : ""));
  }
  // The image's CRC and length (cksum), enough to tell any change.
  std::string Hash() {
    return Shell("cksum < " + ShellQuoted((scratch.Path() / "hd1.img").string())).out;
  }
  std::string Mtools(const std::string& command) {
    return "MTOOLS_SKIP_CHECK=1 " + command + " -i " +
           ShellQuoted((scratch.Path() / "hd1.img").string() + "@@" + std::to_string(kDataOffset));
  }

  ScratchFolder scratch;
  const fs::path tool = scratch.Path() / "tool" / "fbinst";
};

}  // namespace

TEST_F(DiskTools, EachLayoutIsWhatSfdiskFsckAndMtoolsExpect) {
  const struct {
    const char* layout;
    const char* args;
    std::uintmax_t bytes;
  } cases[] = {
      {"hdd", kHdd, 147 * kMiB},
      {"zip", kZip, 147 * kMiB},
      {"plain", kRaw, 34 * kMiB},
      {"hdd", kHdd, 1024 * kMiB},
      {"zip", kZip, 1024 * kMiB},
      {"plain", kRaw, 147 * kMiB},
      {"plain", kRaw, 1024 * kMiB},
      {"hdd", kHdd, 8192 * kMiB + 3 * 512},    // an odd size: the partition ends on 1 MiB
      {"plain", kRaw, 8090 * kMiB + 5 * 512},  // 7.9 GiB
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.bytes));
    Image(c.bytes);
    const RunResult formatted = Tool(c.args);
    ASSERT_EQ(formatted.exitCode, 0) << formatted.err;
    const RunResult checked = Check(c.layout);
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    if (std::string(c.layout) == "plain") continue;
    ASSERT_EQ(Tool(std::string("load ") + ShellQuoted(DEFAULT_ARCHIVE)).exitCode, 0);
    ASSERT_EQ(Tool("pack").exitCode, 0);
    const RunResult loaded = Check(c.layout, true);
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_NE(loaded.out.find("grub.cfg"), std::string::npos) << loaded.out;
    EXPECT_NE(loaded.out.find("::/EFI/BOOT/BOOTX64.EFI"), std::string::npos) << loaded.out;
    EXPECT_NE(loaded.out.find("::/EFI/debian/grub.cfg"), std::string::npos) << loaded.out;
  }
}

TEST_F(DiskTools, AFileOnTheDataPartitionOutlivesLoadAndPack) {
  Image(1024 * kMiB);
  ASSERT_EQ(Tool(kHdd).exitCode, 0);
  const std::string file = scratch.Write("photo.jpg", std::string(3 * kMiB, 'p') + "end");
  ASSERT_EQ(Shell(Mtools("mcopy") + " " + ShellQuoted(file) + " ::/photo.jpg").exitCode, 0);
  ASSERT_EQ(Tool(std::string("load ") + ShellQuoted(DEFAULT_ARCHIVE)).exitCode, 0);
  ASSERT_EQ(Tool("pack").exitCode, 0);
  const RunResult read = Shell(Mtools("mtype") + " ::/photo.jpg");
  EXPECT_EQ(read.out, std::string(3 * kMiB, 'p') + "end") << read.err;
  EXPECT_EQ(Check("hdd", true).exitCode, 0);
}

TEST_F(DiskTools, LoadMakesWholeAnEfiPartitionThatAnotherToolReformatted) {
  Image(256 * kMiB);
  ASSERT_EQ(Tool(kZip).exitCode, 0);
  ASSERT_EQ(Tool(std::string("load ") + ShellQuoted(DEFAULT_ARCHIVE)).exitCode, 0);
  // As Windows would if the user formatted the partition's drive: another
  // file system, of another shape, in its place.
  ASSERT_EQ(Shell("mkfs.fat -F 12 --offset 167936 " +
                  ShellQuoted((scratch.Path() / "hd1.img").string()) + " 32768")
                .exitCode,
            0);
  ASSERT_EQ(Tool(std::string("load ") + ShellQuoted(DEFAULT_ARCHIVE)).exitCode, 0);
  const RunResult loaded = Check("zip", true);
  EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
  EXPECT_NE(loaded.out.find("::/EFI/BOOT/BOOTX64.EFI"), std::string::npos) << loaded.out;
}

TEST_F(DiskTools, ARestoreLeavesNothingOfTheBootLayoutBehind) {
  Image(1024 * kMiB);
  ASSERT_EQ(Tool(kHdd).exitCode, 0);
  ASSERT_EQ(Tool(std::string("load ") + ShellQuoted(DEFAULT_ARCHIVE)).exitCode, 0);
  ASSERT_EQ(Tool("pack").exitCode, 0);
  ASSERT_EQ(Tool(kRaw).exitCode, 0);
  // Zeros before the partition and in its reserved sectors, where the
  // index, the kept boot code and the core image were.
  const RunResult checked = Check("plain");
  EXPECT_EQ(checked.exitCode, 0) << checked.err;
  // Table entries 2 - 4 all zero: sfdisk lists no entry of type 0, but
  // another tool may read the EFI system partition's start and size.
  std::ifstream image(scratch.Path() / "hd1.img", std::ios::binary);
  std::string entries(48, '\1');
  image.seekg(0x1CE);
  image.read(entries.data(), static_cast<std::streamsize>(entries.size()));
  EXPECT_EQ(entries, std::string(48, '\0')) << "table entries after the data partition's";
  const RunResult listed = Shell("FBINST_DISKS=" + ShellQuoted(scratch.Path().string()) + " " +
                                 ShellQuoted(FBINST_TOOL) + " -l");
  EXPECT_EQ(listed.out, "(hd1): 2097152 (1g)\n");
}

TEST_F(DiskTools, EveryRefusalLeavesTheImageAsItWas) {
  std::vector<unsigned char> damaged = BuildArchive({{"a.txt", "abc"}});
  damaged.back() ^= 1;
  const std::string damagedArchive = scratch.Write("damaged.fba", damaged);
  const std::string largeArchive =
      scratch.Write("large.fba", BuildArchive({{"core.img", std::string(9 * kMiB, 'c')}}));
  Image(256 * kMiB);
  ASSERT_EQ(Tool(kZip).exitCode, 0);
  ASSERT_EQ(Tool(std::string("load ") + ShellQuoted(DEFAULT_ARCHIVE)).exitCode, 0);
  const struct {
    std::string args;
    int exitCode;
  } onABootDisk[] = {
      {"load " + ShellQuoted(damagedArchive), 9},
      {"load " + ShellQuoted(largeArchive), 10},
      {"load " + ShellQuoted((scratch.Path() / "missing.fba").string()), 9},
      {"format --raw", 1},
      {"format --extended 105m --force --fat32 --align --primary 16m", 1},
      {"pack now", 1},
      {"erase", 1},
  };
  const std::string before = Hash();
  for (const auto& c : onABootDisk) {
    NextJob();
    EXPECT_EQ(Tool(c.args).exitCode, c.exitCode) << c.args;
    EXPECT_EQ(Hash(), before) << c.args;
  }

  NextJob();
  ASSERT_EQ(Tool(kRaw).exitCode, 0);
  const std::string plain = Hash();
  EXPECT_EQ(Tool(std::string("load ") + ShellQuoted(DEFAULT_ARCHIVE)).exitCode, 8);
  NextJob();
  EXPECT_EQ(Tool("pack").exitCode, 8);
  EXPECT_EQ(Hash(), plain);

  fs::permissions(scratch.Path() / "hd1.img",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  NextJob();
  EXPECT_EQ(Tool(kHdd).exitCode, 5) << "write-protected";
  EXPECT_EQ(Hash(), plain);

  NextJob();
  Image(147 * kMiB - 512);
  const std::string small = Hash();
  const RunResult tooSmall = Tool(kHdd);
  EXPECT_EQ(tooSmall.exitCode, 6);
  EXPECT_NE(tooSmall.err.find("301056"), std::string::npos) << tooSmall.err;
  EXPECT_EQ(Hash(), small);

  NextJob();
  Image((2048ull << 30) + 512);  // 2 TiB and a sector, sparse
  EXPECT_EQ(Tool(kRaw).exitCode, 7);
  EXPECT_EQ(Shell("du -k " + ShellQuoted((scratch.Path() / "hd1.img").string()) + " | cut -f1").out,
            "0\n")
      << "not a byte written";
}

TEST_F(DiskTools, ATableThatAnotherToolRewroteEndsOurBootLayout) {
  Image(256 * kMiB);
  ASSERT_EQ(Tool(kHdd).exitCode, 0);
  const auto listing = [&] {
    return Shell("FBINST_DISKS=" + ShellQuoted(scratch.Path().string()) + " " +
                 ShellQuoted(tool.string()) + " -l")
        .out;
  };
  EXPECT_EQ(listing(), "(hd1): 524288 (256m) *\n");
  // sfdisk keeps LBA 1, our record, and writes its own table.
  ASSERT_EQ(Shell("echo 'start=2048, type=c' | sfdisk -q " +
                  ShellQuoted((scratch.Path() / "hd1.img").string()))
                .exitCode,
            0);
  EXPECT_EQ(listing(), "(hd1): 524288 (256m)\n");
  EXPECT_EQ(Tool(std::string("load ") + ShellQuoted(DEFAULT_ARCHIVE)).exitCode, 8);
  NextJob();
  EXPECT_EQ(Tool("pack").exitCode, 8);
}

TEST_F(DiskTools, TheMbrNoticeReachesComOneAndHandsOnTheBoot) {
  const struct {
    const char* step;
    const char* notice;
  } steps[] = {
      {kHdd, "This disk has a boot area, but no boot files are loaded yet."},
      {"pack", nullptr},  // refused: nothing loaded
      // A loaded disk starts the boot menu: tests/boot.
      {kRaw, "This is not a boot disk. Trying the next boot device..."},
  };
  Image(256 * kMiB);
  const std::string serial = (scratch.Path() / "com1.txt").string();
  for (const auto& step : steps) {
    const RunResult done = Tool(step.step);
    if (!step.notice) {
      EXPECT_NE(done.exitCode, 0);
      NextJob();
      continue;
    }
    ASSERT_EQ(done.exitCode, 0) << done.err;
    fs::remove(serial);
    // Until the line has ended on COM1, at most 20 s.
    const RunResult booted = Shell(
        "qemu-system-i386 -nodefaults -machine pc -m 16 -display none -no-reboot "
        "-drive file=" +
        ShellQuoted((scratch.Path() / "hd1.img").string()) +
        ",format=raw,if=ide "
        "-serial file:" +
        ShellQuoted(serial) +
        " & pid=$!; "
        "for i in $(seq 200); do grep -q \"$(printf '\\r')\" " +
        ShellQuoted(serial) + " 2>/dev/null && break; sleep 0.1; done; kill $pid; wait $pid; cat " +
        ShellQuoted(serial));
    EXPECT_EQ(booted.out, std::string(step.notice) + "\r\n") << step.step;
  }
}
