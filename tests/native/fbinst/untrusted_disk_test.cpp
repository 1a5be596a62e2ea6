// Commands on disks that are not what they say: a format probes the
// capacity before its first write, and every command reads back what it
// wrote.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_disk.h"
#include "fbinst/disk_command.h"
#include "fbinst/disk_layout.h"

namespace {

using fbinst::CommandKind;
using fbinst::CommandLine;
using fbinst::ExitCode;
using fbinst::LayoutKind;
using fbinst::Status;
using testing::HasSubstr;

constexpr std::uint64_t k1GiB = 1ull << 21;  // sectors

CommandLine Format(LayoutKind layout) {
  CommandLine command;
  command.kind = CommandKind::kFormat;
  command.device = "(hd1)";
  command.layout = layout;
  return command;
}

// The FAT32 volume of a 1 GiB disk, as the layout plans it.
fbinst::Fat32Params VolumeOf(LayoutKind layout) {
  fbinst::DiskLayout planned;
  EXPECT_TRUE(fbinst::PlanDiskLayout(k1GiB, layout, planned).ok());
  return planned.fat;
}

class FormatOnAnUntrustedDisk : public testing::TestWithParam<LayoutKind> {};

TEST_P(FormatOnAnUntrustedDisk, OfFakeCapacityIsRefusedBeforeItsFirstWrite) {
  DiskFaults wraps, drops;
  wraps.wrapAt = k1GiB / 8;
  drops.dropWritesFrom = k1GiB / 2;
  for (const DiskFaults& faults : {wraps, drops}) {
    FakeDisk disk(k1GiB, faults);
    const Status status = fbinst::RunDiskCommand(Format(GetParam()), disk);
    EXPECT_EQ(status.code, ExitCode::kFakeCapacity) << status.reason;
    EXPECT_EQ(disk.FirstChangedSector(), std::nullopt);
  }
}

TEST_P(FormatOnAnUntrustedDisk, ThatCorruptsItsMetadataFailsAtReadBack) {
  // Sectors the capacity probe does not write, so that it is the read-back
  // that finds them.
  const fbinst::Fat32Params volume = VolumeOf(GetParam());
  const struct {
    std::uint64_t sector;
    const char* where;
  } corrupted[] = {{volume.partitionLba + 1, "FAT32 FSInfo 扇区"},
                   {volume.partitionLba + 6, "FAT32 备份引导扇区"},
                   {volume.FirstFatLba() + volume.fatSectors, "第二个 FAT 表"}};
  for (const auto& [sector, where] : corrupted) {
    SCOPED_TRACE(where);
    DiskFaults faults;
    faults.corruptSector = sector;
    FakeDisk disk(k1GiB, faults);
    const Status status = fbinst::RunDiskCommand(Format(GetParam()), disk);
    EXPECT_EQ(status.code, ExitCode::kVerifyFailed);
    EXPECT_THAT(status.reason, HasSubstr(std::string("写入校验失败：") + where));
  }
}

TEST_P(FormatOnAnUntrustedDisk, ThatIsGoodIsProbedFormattedAndReadBack) {
  FakeDisk disk(k1GiB);
  const Status status = fbinst::RunDiskCommand(Format(GetParam()), disk);
  EXPECT_TRUE(status.ok()) << status.reason;
  // The probe's two commits, then the one before reading back.
  EXPECT_EQ(disk.counts().commits, 3u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FormatOnAnUntrustedDisk,
                         testing::Values(LayoutKind::kUsbHdd, LayoutKind::kUsbZip, LayoutKind::kPlain));

}  // namespace
