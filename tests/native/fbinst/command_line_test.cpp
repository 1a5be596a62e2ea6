// The command lines the tool accepts: exactly those of the job scripts and
// the listing, and --help; every other is refused.

#include <gtest/gtest.h>

#include <sstream>

#include "fbinst/command_line.h"
#include "fbinst/device_name.h"

using fbinst::CommandKind;
using fbinst::LayoutKind;

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

TEST(CommandLine, AcceptsTheScriptsCommandLines) {
  struct Case {
    std::string line;
    CommandKind kind;
    LayoutKind layout;
  };
  const Case cases[] = {
      {"-l", CommandKind::kList, LayoutKind::kPlain},
      {"--help", CommandKind::kHelp, LayoutKind::kPlain},
      {"H: format --extended 105m --force --fat32 --align --primary 8m", CommandKind::kFormat,
       LayoutKind::kUsbHdd},
      {"(hd1) format --extended 105m --force --zip --fat32 --align --primary 8m",
       CommandKind::kFormat, LayoutKind::kUsbZip},
      {"(hd12) format --raw --force", CommandKind::kFormat, LayoutKind::kPlain},
      {"H: pack", CommandKind::kPack, LayoutKind::kPlain},
  };
  for (const Case& c : cases) {
    fbinst::CommandLine command;
    ASSERT_TRUE(fbinst::ParseCommandLine(Words(c.line), command)) << c.line;
    EXPECT_EQ(command.kind, c.kind) << c.line;
    EXPECT_EQ(command.layout, c.layout) << c.line;
  }
  fbinst::CommandLine load;
  ASSERT_TRUE(fbinst::ParseCommandLine({"H:", "load", "C:\\Temp dir\\vesk.fba"}, load));
  EXPECT_EQ(load.kind, CommandKind::kLoad);
  EXPECT_EQ(load.device, "H:");
  EXPECT_EQ(load.archivePath, "C:\\Temp dir\\vesk.fba");
}

TEST(CommandLine, RefusesEveryOtherForm) {
  const char* refused[] = {
      "",
      "-l extra",
      "--help -l",
      "H:",
      "H: format",
      "H: format --raw",
      "H: format --force --raw",
      "H: format --raw --force --fat32",
      "H: format --extended 105m --force --fat32 --align --primary 9m",
      "H: format --extended 105m --force --fat32 --primary 8m",
      "H: format --extended 105m --force --fat32 --zip --align --primary 8m",
      "H: format --extended 105m --force --fat32 --align --primary 8m --raw",
      "H: load",
      "H: load a.fba b.fba",
      "H: pack now",
      "H: erase",
      "H: FORMAT --raw --force",
  };
  for (const char* line : refused) {
    fbinst::CommandLine command;
    EXPECT_FALSE(fbinst::ParseCommandLine(Words(line), command)) << line;
  }
  fbinst::CommandLine command;
  EXPECT_FALSE(fbinst::ParseCommandLine({"H:", "load", ""}, command)) << "an empty archive path";
}

TEST(DeviceName, ReadsBothFormsOfTheToken) {
  EXPECT_EQ(fbinst::ParseDeviceName("(hd0)")->diskNumber, 0);
  EXPECT_EQ(fbinst::ParseDeviceName("(hd123456)")->diskNumber, 123456);
  EXPECT_EQ(fbinst::ParseDeviceName("h:")->driveLetter, 'H');
  EXPECT_TRUE(fbinst::ParseDeviceName("Z:")->isDriveLetter);
  for (const char* bad : {"(hd)", "(hd1234567)", "(hd-1)", "(hd1", "hd1", "(HD1)", "1:", "H:\\",
                          "H", "", "(hd 1)"})
    EXPECT_FALSE(fbinst::ParseDeviceName(bad)) << bad;
  EXPECT_EQ(fbinst::DiskName(7), "(hd7)");
}
