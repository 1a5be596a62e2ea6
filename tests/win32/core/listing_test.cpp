// Target listing with the real drives of the Wine prefix (H: removable, I:
// fixed) and our formatting tool listing image files through the command
// processor.

#include <gtest/gtest.h>

#include <windows.h>

#include "core/preparation_controller.h"
#include "tests/common/fake_ports.h"
#include "tests/win32/support/wine_workspace.h"
#include "win32/command_processor.h"
#include "win32/listing_ports.h"
#include "win32/resource_strings.h"
#include "win32/win32_workspace.h"
#include "win32/worker_launcher.h"

namespace {

using Entries = std::multiset<std::string>;

class Listing : public ::testing::TestWithParam<std::string> {
 protected:
  // The parameter names the temp directory. The drive letters are listed here, so a test finds the
  // list already filled.
  Listing() : m_workspace(GetParam()) {
    m_workspace.AddDisk(1, 64ull << 20);
    m_workspace.AddDisk(12, 2048ull << 20);
    controller.PrepareWorkspace();
    controller.ListDriveLetters();
    controller.ResetBootMode();
  }

  // The handler is called by hand, so the button's state has to be set before it.
  void SwitchToolDisks(bool on) {
    view.SetButtonChecked(IDC_PORTABLE_DISK, on);
    controller.OnBnClickedPortableDisk();
  }

  WineWorkspace m_workspace;
  FakeView view;
  FakeTargetList targetList;
  CResourceStrings strings;
  CWin32Workspace files;
  CWorkerLauncher workers;
  CWin32Drives drives;
  CCommandProcessor commands;
  // Declared after the ports it is built from, so they exist before it and outlive it.
  CPreparationController controller{
      ControllerPorts{view, strings, files, workers, targetList, drives, commands}};
};

}  // namespace

TEST_P(Listing, DriveModeListsOnlyTheRemovableDrive) {
  ASSERT_EQ(GetDriveTypeA("H:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
  // The fixed drive has to exist, or its absence from the list would prove nothing.
  ASSERT_EQ(GetDriveTypeA("I:\\"), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(targetList.entries, Entries{"H:(USB可移动存储设备)"});
  EXPECT_EQ(targetList.prompt, "请选择USB可移动磁盘");
}

TEST_P(Listing, ToolModeListsEveryDiskAndLeavesNoListingFile) {
  SwitchToolDisks(true);
  // The middle number counts 512-byte sectors: 64 MiB / 512 = 131072 and 2 GiB / 512 = 4194304.
  // Disk 12 checks that a two-digit number survives the listing.
  EXPECT_EQ(targetList.entries, (Entries{"(hd1): 131072 (64m)", "(hd12): 4194304 (2g)"}));
  EXPECT_FALSE(m_workspace.Exists("config.ini"));

  targetList.selected = "(hd12): 4194304 (2g)";
  controller.OnCbnSelchangeTarget();
  // Refreshing with a disk selected must stay with the tool's disks and not fall back to the drive
  // letters.
  controller.OnBnClickedRefresh();
  EXPECT_EQ(targetList.entries.size(), 2u) << "refresh lists the tool's disks again";
  EXPECT_EQ(targetList.prompt, "请选择可移动磁盘");
  EXPECT_FALSE(m_workspace.Exists("config.ini"));
}

TEST_P(Listing, ToolGoneSinceTheStartIsWrittenAgainFirst) {
  // The fixture has already prepared the workspace, so the tool vanishes between the start and the
  // listing that needs it.
  ASSERT_TRUE(DeleteFileA((m_workspace.TempDir() + "fbinst.exe").c_str()));
  SwitchToolDisks(true);
  EXPECT_EQ(targetList.entries.size(), 2u);
  EXPECT_TRUE(SameFileContent(m_workspace.TempDir() + "fbinst.exe", TOOL_INPUT));
  EXPECT_FALSE(m_workspace.Exists("config.ini"));
}

// The names are a plain one, one with a blank, and one with characters special to the command
// processor, since the listing command runs with paths in that directory.
INSTANTIATE_TEST_SUITE_P(TempDirs, Listing,
                         ::testing::Values("ornaklisting", "ornak listing", "a&b%c^d!e"));
