// What the program saw of the disk the user chose reaches the formatting
// tool beside it, for the length of the job: the tool then writes no other
// disk behind the same token.

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "disk_expectation.h"

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";
const std::string kChosenDiskFile = "fbinst.dsk";

}  // namespace

class ChosenDiskTest : public ControllerTest {
 protected:
  ChosenDiskTest() { StartUp(); }

  // Starts the job on the entry; what the file says once the worker runs.
  std::string StartJobOn(int jobCode, const std::string& entry) {
    Select(entry);
    if (jobCode == JOB_MAKE) {
      controller.OnBnClickedStart();
      controller.OnMakeConfirmed();
    } else {
      controller.OnBnClickedRestore();
    }
    EXPECT_EQ(workers.started.size(), 1u);
    return workspace.Content(kChosenDiskFile);
  }
};

TEST_F(ChosenDiskTest, EachJobLeavesWhatTheListingSaidOfItsDisk) {
  drives.diskOfDrive["H:\\"] = 3;
  const struct {
    const char* name;
    bool toolDisks;
    std::string entry;
    int jobCode;
    const char* file;
  } cases[] = {
      {"make on a drive letter", false, kDriveH, JOB_MAKE, "device=H:\r\ndisk=3\r\n"},
      {"restore on a drive letter", false, kDriveH, JOB_RESTORE, "device=H:\r\ndisk=3\r\n"},
      {"make on a disk of the listing", true, "(hd12): 2097152 (1g) *", JOB_MAKE,
       "device=(hd12)\r\ndisk=12\r\nsectors=2097152\r\n"},
      {"restore on a disk of the listing", true, "(hd1): 4294967296 (2048g)", JOB_RESTORE,
       "device=(hd1)\r\ndisk=1\r\nsectors=4294967296\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    workers.started.clear();
    workspace.listingLines = {c.entry};
    SwitchToolDisks(c.toolDisks);
    EXPECT_EQ(StartJobOn(c.jobCode, c.entry), c.file);
    controller.OnJobDone(c.jobCode, JOB_SUCCEEDED);
    EXPECT_FALSE(workspace.Has(kChosenDiskFile)) << "gone with the job";
  }
}

// A drive letter's disk is the one under it when the user picked it; where
// the system does not tell it, the letter alone is compared.
TEST_F(ChosenDiskTest, ADriveLettersDiskIsTakenAtTheSelection) {
  drives.diskOfDrive["H:\\"] = 3;
  Select(kDriveH);
  drives.diskOfDrive["H:\\"] = 4;  // another stick behind H: by the time of the confirmation
  controller.OnBnClickedStart();
  controller.OnMakeConfirmed();
  EXPECT_EQ(workspace.Content(kChosenDiskFile), "device=H:\r\ndisk=3\r\n");
  controller.OnJobDone(JOB_MAKE, JOB_SUCCEEDED);

  drives.diskOfDrive.clear();
  workers.started.clear();
  EXPECT_EQ(StartJobOn(JOB_RESTORE, kDriveH), "device=H:\r\n");
}

TEST_F(ChosenDiskTest, NoJobStartsWithoutIt) {
  workspace.failScriptWrites = true;
  Select(kDriveH);
  controller.OnBnClickedStart();
  controller.OnMakeConfirmed();
  EXPECT_TRUE(workers.started.empty());
  EXPECT_FALSE(workspace.Has("command.bat"));
}

TEST(DiskExpectation, ReadsBackWhatItWroteAndNothingElse) {
  const fbinst::DiskExpectation written{"(hd12)", 12, 4294967296ull};
  const auto read = fbinst::ParseDiskExpectation(fbinst::FormatDiskExpectation(written));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->device, "(hd12)");
  EXPECT_EQ(read->diskNumber, 12);
  EXPECT_EQ(read->sectors, 4294967296ull);
  const auto letterOnly = fbinst::ParseDiskExpectation("device=H:\n");
  ASSERT_TRUE(letterOnly);
  EXPECT_EQ(letterOnly->diskNumber, std::nullopt);
  EXPECT_EQ(letterOnly->sectors, std::nullopt);

  for (const char* text :
       {"", "disk=1\r\n", "device=hd1\r\n", "device=(hd1)\r\ndevice=(hd2)\r\n",
        "device=(hd1)\r\ndisk=1\r\ndisk=1\r\n", "device=(hd1)\r\nsectors=-1\r\n",
        "device=(hd1)\r\nsectors=18446744073709551616\r\n", "device=(hd1)\r\nsize=1\r\n",
        "device=(hd1)\r\ndisk=1000000000\r\n", "device=(hd1) disk=1\r\n"})
    EXPECT_EQ(fbinst::ParseDiskExpectation(text).has_value(), false) << text;
}
