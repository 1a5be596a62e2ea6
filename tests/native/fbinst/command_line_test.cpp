// The command lines the tool accepts: exactly those of the job scripts and
// the listing, and --help; every other is refused with a reason that names
// what was wrong, then the usage line.

#include "fbinst/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fbinst/device_name.h"

using fbinst::CommandKind;
using fbinst::LayoutKind;

namespace {

// Splits at white space, so it can produce neither an empty argument nor one with a blank inside.
// Rows that need those spell out their list.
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
  // The layout follows from the options: --zip turns the USB-HDD layout into USB-ZIP, while --raw
  // gives the plain one. Commands other than format report the plain layout too.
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
    // A fresh result for each row, so no value can carry over from the row before.
    fbinst::CommandLine command;
    ASSERT_TRUE(fbinst::ParseCommandLine(Words(c.line), command).ok()) << c.line;
    EXPECT_EQ(command.kind, c.kind) << c.line;
    EXPECT_EQ(command.layout, c.layout) << c.line;
  }
  fbinst::CommandLine load;
  // The path has a blank in it and must come back whole, as one argument.
  ASSERT_TRUE(fbinst::ParseCommandLine({"H:", "load", "C:\\Temp dir\\vesk.fba"}, load).ok());
  EXPECT_EQ(load.kind, CommandKind::kLoad);
  EXPECT_EQ(load.device, "H:");
  EXPECT_EQ(load.archivePath, "C:\\Temp dir\\vesk.fba");
}

TEST(CommandLine, RefusesEveryOtherFormNamingWhatItDidNotAccept) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  // Kept without the device and command so that a row can add --raw behind a complete set of
  // options.
  const std::string hdd = "--extended 105m --force --fat32 --align --primary 8m";
  // Where a line could be faulted in several ways, the row fixes which fault is named. "--raw"
  // alone lacks --force, but "--force --raw" has both, so the order is blamed. An unknown option
  // is named even among valid ones. The word after --extended is taken as its size although
  // "-105m" starts with a dash, and the word after the device is taken as the command, so "--raw"
  // there is an unknown command and not an option.
  const Case cases[] = {
      {{}, "缺少设备和命令"},
      {Words("-l extra"), "多余的参数 extra"},
      {Words("--help -l"), "多余的选项 -l"},
      {Words("--bogus"), "未知选项 --bogus"},
      {Words("H:"), "设备 H: 后缺少命令（format、load 或 pack）"},
      {Words("H: erase"), "未知命令 erase"},
      {Words("H: FORMAT --raw --force"), "未知命令 FORMAT"},
      {Words("H: format"), "format 后缺少选项"},
      {Words("H: format --raw"), "缺少选项 --force"},
      {Words("H: format --force --raw"), "选项顺序不对，应为 format --raw --force"},
      {Words("H: format --raw --force --fat32"), "--raw 不能与 --fat32 同用"},
      {Words("H: format --raw --force --force"), "选项重复：--force"},
      {Words("H: format --raw --force now"), "多余的参数 now"},
      {Words("H: format --extended -105m --force --fat32 --align --primary 8m"),
       "大小无效：-105m（--extended 只接受 105m）"},
      {Words("H: format --extended 105m --force --fat32 --align --primary 9m"),
       "大小无效：9m（--primary 只接受 8m）"},
      {Words("H: format --extended 105m --force --fat32 --align --primary"),
       "--primary 后缺少大小"},
      {Words("H: format --extended 105m --force --fat32 --primary 8m"), "缺少选项 --align"},
      {Words("H: format --extended 105m --force --fat32 --bogus --align --primary 8m"),
       "未知选项 --bogus"},
      {Words("H: format --extended 105m --force --fat32 --zip --align --primary 8m"),
       "选项顺序不对，应为 format --extended 105m --force --zip --fat32 --align --primary 8m"},
      {Words("H: format " + hdd + " --raw"), "--raw 不能与 --extended 同用"},
      {Words("H: load"), "load 后缺少归档文件"},
      {{"H:", "load", ""}, "归档文件的路径是空的"},
      {Words("H: load a.fba b.fba"), "多余的参数 b.fba"},
      {{"H:", "format", "--raw", "--force", ""}, "多余的参数 \"\""},
      {Words("H: pack now"), "多余的参数 now"},
      {Words("H: pack --force"), "多余的选项 --force"},
      {Words("H: --raw --force"), "未知命令 --raw"},
  };
  for (const Case& c : cases) {
    fbinst::CommandLine command;
    const fbinst::Status status = fbinst::ParseCommandLine(c.args, command);
    EXPECT_EQ(status.code, fbinst::ExitCode::kUsage) << c.problem;
    // Compares the whole text, so a row also fails if a second problem is reported along with the
    // expected one.
    EXPECT_EQ(status.reason, c.problem + "。" + fbinst::kUsageLine);
  }
}

// A disk number has one to six digits: 123456 is read and 1234567 refused. A drive letter may be
// small and comes back as a capital, but "hd" must be in small letters. Nothing may follow the
// token, so "H:\" is refused although it starts with a valid one.
TEST(DeviceName, ReadsBothFormsOfTheToken) {
  EXPECT_EQ(fbinst::ParseDeviceName("(hd0)")->diskNumber, 0);
  EXPECT_EQ(fbinst::ParseDeviceName("(hd123456)")->diskNumber, 123456);
  EXPECT_EQ(fbinst::ParseDeviceName("h:")->driveLetter, 'H');
  EXPECT_TRUE(fbinst::ParseDeviceName("Z:")->isDriveLetter);
  for (const char* bad :
       {"(hd)", "(hd1234567)", "(hd-1)", "(hd1", "hd1", "(HD1)", "1:", "H:\\", "H", "", "(hd 1)"})
    EXPECT_FALSE(fbinst::ParseDeviceName(bad)) << bad;
  // The way back from a number to the bracketed form.
  EXPECT_EQ(fbinst::DiskName(7), "(hd7)");
}
