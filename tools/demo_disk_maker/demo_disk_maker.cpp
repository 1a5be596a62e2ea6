// Makes drive H: bootable through the program's own window, as a user
// does: picks "H:(USB可移动存储设备)", clicks 一键制成USB启动盘, confirms,
// prints the text of the box that reports the outcome, answers it and
// leaves by Exit. Whether the disk can boot is the disk's own record to
// tell (scripts/boot-demo.py reads it); the box's text says why when not.
// Usage: demo_disk_maker PROGRAM.exe   (under Wine, in the prefix whose
// drive H: is the disk)

#include <windows.h>

#include <cstdio>
#include <string>

#include "e2e_driver/driver_error.h"
#include "e2e_driver/program_under_test.h"
#include "res/resource_ids.h"

namespace {

constexpr char kTarget[] = "H:(USB可移动存储设备)";
constexpr char kConfirmationCaption[] = "OrnakU盘启动盘制作工具";
// A make of the demonstration's 256 MiB image takes a few seconds; a stick
// would take minutes.
constexpr DWORD kMakeBoundMs = 120000;
constexpr DWORD kStartBoundMs = 60000;

// The folder of the executable: the program looks up its local web page
// under its current directory, as when a user starts it by double-click.
std::string FolderOf(const std::string& executable) {
  const std::string::size_type slash = executable.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : executable.substr(0, slash);
}

void MakeBootable(const std::string& executable) {
  const e2e::ProgramUnderTest program({executable, FolderOf(executable), {}});
  const e2e::Dialog main = program.WaitForMainWindow(kStartBoundMs);
  main.ComboItem(IDC_TARGET_LIST).Select(kTarget);
  main.ButtonItem(IDC_START).Click();
  program.WaitForDialog(kConfirmationCaption).PostCommand(IDOK);
  const e2e::MessageBoxWindow box = program.WaitForMessageBox(kMakeBoundMs);
  std::printf("%s\n", box.Message().c_str());
  box.PostCommand(IDOK);
  box.WaitUntilGone();
  main.ButtonItem(IDC_EXIT).Click();
  program.WaitForExit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: demo_disk_maker PROGRAM.exe\n", stderr);
    return 2;
  }
  try {
    MakeBootable(argv[1]);
    return 0;
  } catch (const e2e::DriverError& error) {
    std::fprintf(stderr, "demo_disk_maker: %s\n", error.what());
    return 1;
  }
}
