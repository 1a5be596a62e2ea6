// Commands on disks that are not what they say: a format probes the
// capacity before its first write, and every command reads back what it
// wrote.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "fake_disk.h"
#include "fbinst/disk_command.h"
#include "fbinst/disk_layout.h"
#include "fbinst/layout_record.h"

namespace {

using fbinst::CommandKind;
using fbinst::CommandLine;
using fbinst::ExitCode;
using fbinst::LayoutKind;
using fbinst::Status;
using testing::HasSubstr;

// 2^21 sectors of 512 bytes are 2^30 bytes. FakeDisk and VolumeOf both take this size, so the
// sector numbers VolumeOf plans are those the format writes to.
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
  // The planner fills `planned`. A function that returns a value cannot use ASSERT_TRUE, so a
  // failed plan is recorded and the test goes on with whatever `planned` holds.
  fbinst::DiskLayout planned;
  EXPECT_TRUE(fbinst::PlanDiskLayout(k1GiB, layout, planned).ok());
  return planned.fat;
}

class FormatOnAnUntrustedDisk : public testing::TestWithParam<LayoutKind> {};

TEST_P(FormatOnAnUntrustedDisk, OfFakeCapacityIsRefusedBeforeItsFirstWrite) {
  // Two ways to fake 2097152 sectors: addresses that wrap round at 262144, and writes that are
  // lost from sector 1048576 on.
  for (const DiskFaults& faults :
       {DiskFaults::WrapsAt(k1GiB / 8), DiskFaults::DropsWritesFrom(k1GiB / 2)}) {
    FakeDisk disk(k1GiB, faults);
    const Status status = fbinst::RunDiskCommand(Format(GetParam()), disk);
    EXPECT_EQ(status.code, ExitCode::kFakeCapacity) << status.reason;
    // The refusal has to come with the medium as it was, so that a user who is refused still has
    // the old contents.
    EXPECT_EQ(disk.FirstChangedSector(), std::nullopt);
  }
}

TEST_P(FormatOnAnUntrustedDisk, ThatCorruptsItsMetadataFailsAtReadBack) {
  // Sectors the capacity probe does not write, so that it is the read-back
  // that finds them.
  const fbinst::Fat32Params volume = VolumeOf(GetParam());
  // The sectors are worked out from the planned volume because its place depends on the layout.
  // With a partition at sector 233472, the FSInfo sector is 233473 and the backup boot sector
  // 233478; the second FAT follows the first, `fatSectors` further on.
  const struct {
    std::uint64_t sector;
    const char* where;
  } corrupted[] = {{volume.partitionLba + 1, "FAT32 FSInfo 扇区"},
                   {volume.partitionLba + 6, "FAT32 备份引导扇区"},
                   {volume.FirstFatLba() + volume.fatSectors, "第二个 FAT 表"}};
  for (const auto& [sector, where] : corrupted) {
    SCOPED_TRACE(where);
    // Each row gets a fresh disk, so just one sector is bad and the reason can only name that one.
    FakeDisk disk(k1GiB, DiskFaults::Corrupts(sector));
    const Status status = fbinst::RunDiskCommand(Format(GetParam()), disk);
    EXPECT_EQ(status.code, ExitCode::kVerifyFailed);
    EXPECT_THAT(status.reason, HasSubstr(std::string("写入校验失败：") + where));
  }
}

CommandLine OnTheDisk(CommandKind kind, const std::string& archivePath = "") {
  CommandLine command;
  command.kind = kind;
  command.device = "(hd1)";
  command.archivePath = archivePath;
  return command;
}

// Instantiated without kPlain, the layout for which the whole make below runs neither load nor
// pack.
class LoadAndPackOnAnUntrustedDisk : public testing::TestWithParam<LayoutKind> {};

// A sector of the boot area that goes bad after the format: the command
// that writes it fails at read-back and names where.
TEST_P(LoadAndPackOnAnUntrustedDisk, ReadBackTheBootArea) {
  // A bad sector shows only if load writes that far into its area. The 70000 bytes of
  // boot/menu.cfg take 137 sectors and the 5000 of core.img take 10, enough data to reach sectors
  // 100 and 3.
  ScratchFolder scratch;
  const std::string archive = scratch.Write(
      "a.fba", BuildArchive({{"boot/menu.cfg", std::string(70000, 'b')},
                             {"core.img", std::string(5000, 'c')},
                             {"mbr.bin", std::string(512, 'm')}}));
  // `failing` is the command expected to hit the bad sector. Sector 0 is paired with pack, so load
  // has to get past that fault unharmed.
  const struct {
    std::uint64_t sector;
    CommandKind failing;
    const char* where;
  } corrupted[] = {{fbinst::kArchiveIndexArea.lba, CommandKind::kLoad, "引导区索引"},
                   {fbinst::kPrimaryArea.lba + 3, CommandKind::kLoad, "主引导区"},
                   {fbinst::kExtendedArea.lba + 100, CommandKind::kLoad, "扩展引导区"},
                   {0, CommandKind::kPack, "主引导记录"}};
  for (const auto& [sector, failing, where] : corrupted) {
    SCOPED_TRACE(where);
    FakeDisk disk(k1GiB);
    ASSERT_TRUE(fbinst::RunDiskCommand(Format(GetParam()), disk).ok());
    // The fault is set only after the format has passed. Sector 0, for one, would otherwise risk
    // failing the format's own read-back before load or pack ran.
    disk.SetFaults(DiskFaults::Corrupts(sector));
    Status status = fbinst::RunDiskCommand(OnTheDisk(CommandKind::kLoad, archive), disk);
    // Pack needs a loaded disk, so for its row the load above is a preparation that must succeed,
    // and the status judged below is pack's.
    if (failing == CommandKind::kPack) {
      ASSERT_TRUE(status.ok()) << status.reason;
      status = fbinst::RunDiskCommand(OnTheDisk(CommandKind::kPack), disk);
    }
    EXPECT_EQ(status.code, ExitCode::kVerifyFailed);
    // The whole reason is compared, sector number included: for sector 0 it ends in 主引导记录（扇区 0）.
    EXPECT_EQ(status.reason, std::string("写入校验失败：") + where + "（扇区 " +
                                 std::to_string(sector) + "）");
  }
}

TEST_P(FormatOnAnUntrustedDisk, ThatIsGoodTakesTheWholeMake) {
  ScratchFolder scratch;
  const std::string archive = scratch.Write(
      "a.fba", BuildArchive({{"core.img", std::string(5000, 'c')}, {"mbr.bin", std::string(512, 'm')}}));
  std::vector<CommandLine> make = {Format(GetParam())};
  // A plain layout is finished after its format; the boot layouts go on with load and then pack,
  // in that order.
  if (GetParam() != LayoutKind::kPlain) {
    make.push_back(OnTheDisk(CommandKind::kLoad, archive));
    make.push_back(OnTheDisk(CommandKind::kPack));
  }
  // One disk serves all the commands, as each works on what the one before it left there.
  FakeDisk disk(k1GiB);
  for (const CommandLine& command : make) {
    const Status status = fbinst::RunDiskCommand(command, disk);
    EXPECT_TRUE(status.ok()) << status.reason;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FormatOnAnUntrustedDisk,
                         testing::Values(LayoutKind::kUsbHdd, LayoutKind::kUsbZip, LayoutKind::kPlain));

INSTANTIATE_TEST_SUITE_P(BootLayouts, LoadAndPackOnAnUntrustedDisk,
                         testing::Values(LayoutKind::kUsbHdd, LayoutKind::kUsbZip));

}  // namespace
