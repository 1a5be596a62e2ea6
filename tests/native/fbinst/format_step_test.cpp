// `format` on a disk in memory that holds old data everywhere: what it
// writes, where, in which order and in which pieces.

#include "fbinst/format_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fbinst/byte_order.h"
#include "fbinst/layout_record.h"
#include "memory_disk.h"

using fbinst::LayoutKind;

namespace {

// 2048 sectors of 512 bytes make 1 MiB, so this is 8 * 1024 of those.
constexpr std::uint64_t kEightGiB = 8ull * 2048 * 1024;
// Not zero, so that a sector left alone can be told from one that format cleared.
constexpr unsigned char kOldData = 0xA5;

// Runs both halves as a caller would. A plan that is refused returns before WriteFormat, and the
// plan is handed back so that a test can compare the disk with it. Nothing is committed here.
fbinst::Status Format(MemoryDisk& disk, LayoutKind kind, fbinst::FormatPlan& plan) {
  if (fbinst::Status s = fbinst::PlanFormat(disk, kind, plan); !s.ok()) return s;
  return fbinst::WriteFormat(disk, plan);
}

bool HoldsText(const MemoryDisk::SectorBytes& sector, const std::string& text) {
  return std::search(sector.begin(), sector.end(), text.begin(), text.end()) != sector.end();
}

// On a disk filled with kOldData this holds just for sectors that were really overwritten with
// zeros. On a disk filled with zeros it would prove nothing.
bool IsZero(const MemoryDisk::SectorBytes& sector) {
  return std::all_of(sector.begin(), sector.end(), [](unsigned char b) { return b == 0; });
}

}  // namespace

// The parameter is the layout kind, so each test below runs once for every kind listed in the
// instantiation at the end.
class FormatStep : public ::testing::TestWithParam<LayoutKind> {};

TEST_P(FormatStep, WritesOnlyTheMetadataInLargePiecesAndTheRecordLast) {
  MemoryDisk disk(kEightGiB, kOldData);
  fbinst::FormatPlan plan;
  ASSERT_TRUE(Format(disk, GetParam(), plan).ok());
  const fbinst::Fat32Params& fat = plan.layout.fat;
  const bool boot = GetParam() != LayoutKind::kPlain;

  // Nothing but the MBR, LBA 1, the reserved area (its boot region, then
  // zeros), both FATs, the root directory's cluster and on a make layout
  // the ISO folder's, in one run from the partition on, and on a make
  // layout the EFI system partition's boot sector, FATs and root directory;
  // the plain layout's run starts at LBA 1 and clears what a boot layout
  // kept before the partition. The boot area and the data area keep their
  // bytes.
  const std::uint64_t runStart = boot ? fat.partitionLba : 1;
  // The first sector after the run, itself not part of it. A boot layout adds a second cluster
  // after the root's, for the ISO folder.
  const std::uint64_t fatEnd = fat.ClusterHeapLba() + (boot ? 2 : 1) * fat.sectorsPerCluster;
  const fbinst::Fat16Params& esp = plan.layout.esp;
  // Cluster 2 is where the data of the EFI system partition begins, so its boot sector, FATs and
  // root directory all lie before this sector.
  const std::uint64_t espEnd = boot ? esp.ClusterLba(2) : 0;
  // Stored holds just what was written, as this test puts no sectors on the disk itself. That lets
  // it look at the metadata alone instead of walking all sixteen million sectors.
  for (const auto& [lba, bytes] : disk.Stored()) {
    const bool metadata = lba <= 1 || (lba >= runStart && lba < fatEnd) ||
                          (boot && lba >= esp.partitionLba && lba < espEnd);
    ASSERT_TRUE(metadata) << "sector " << lba << " is not the layout's metadata";
  }
  const std::uint64_t espSectors = boot ? espEnd - esp.partitionLba : 0;
  // Repeated writes count again here. The 1 is the MBR; on a boot layout LBA 1 lies outside the
  // run and adds two, once cleared and once filled. On the plain layout the run already covers it.
  EXPECT_EQ(disk.SectorsWritten(), (fatEnd - runStart) + 1 + (boot ? 2 : 0) + espSectors)
      << "every sector written once, LBA 1 twice on a make layout";
  if (boot) {
    EXPECT_EQ(disk.Sector(2), MemoryDisk::SectorBytes(512, kOldData)) << "the boot area stays";
    EXPECT_EQ(disk.Sector(fat.partitionLba - 1), MemoryDisk::SectorBytes(512, kOldData));
  } else {
    for (const std::uint64_t lba : {2ull, 3ull, 2047ull})
      EXPECT_TRUE(IsZero(disk.Sector(lba))) << "a boot layout's bookkeeping at " << lba;
  }
  EXPECT_TRUE(IsZero(disk.Sector(fat.partitionLba + 9)))
      << "the reserved area past the boot region";
  EXPECT_TRUE(IsZero(disk.Sector(fat.FirstFatLba() - 1)));
  EXPECT_EQ(disk.Sector(fatEnd), MemoryDisk::SectorBytes(512, kOldData)) << "no data zeroed";

  const auto& writes = disk.Writes();
  ASSERT_GE(writes.size(), 2u);
  EXPECT_EQ(writes.front().lba, 1u) << "the old record goes first";
  EXPECT_EQ(writes.back().lba, boot ? 1u : 0u) << "the new record comes last";
  EXPECT_LE(writes.size(), 4 + (boot ? 2 : 0) + (fatEnd - runStart) / 2048)
      << "the run in 1 MiB pieces";
  for (const auto& call : writes) {
    // A piece that stops short of the run's end must be a full 2048 sectors; the one that reaches
    // fatEnd is exempt, as it takes whatever remains. Writes before runStart, such as those to the
    // EFI system partition, are skipped.
    if (call.lba >= runStart && call.lba + call.sectors < fatEnd) {
      EXPECT_EQ(call.sectors, 2048u) << "at " << call.lba;
    }
  }

  // Both FATs: the first entries, then free clusters only.
  for (const std::uint64_t first : {fat.FirstFatLba(), fat.FirstFatLba() + fat.fatSectors}) {
    const MemoryDisk::SectorBytes head = disk.Sector(first);
    EXPECT_EQ(fbinst::GetU32(&head[0]), 0x0FFFFFF8u);
    EXPECT_EQ(fbinst::GetU32(&head[8]), 0x0FFFFFFFu);
    EXPECT_EQ(fbinst::GetU32(&head[12]), boot ? 0x0FFFFFFFu : 0u) << "the ISO folder's cluster";
    // The last sector of the FAT held old bytes before, so a zero here shows that the clearing
    // went through to its end and left no stale chains.
    EXPECT_TRUE(IsZero(disk.Sector(first + fat.fatSectors - 1)));
  }
  EXPECT_TRUE(IsZero(disk.Sector(fat.ClusterHeapLba() + 1)));
  const MemoryDisk::SectorBytes root = disk.Sector(fat.ClusterHeapLba());
  EXPECT_EQ(std::string(root.begin() + 32, root.begin() + 43), boot ? "ISO        " : std::string(11, '\0'))
      << "a make layout's root holds the folder ISO, the plain one nothing";

  const MemoryDisk::SectorBytes mbr = disk.Sector(0);
  // Entry 1 starts at 0x1BE, its type is at +4 and its start sector at +8. Entry 2 follows 16
  // bytes later, hence 0x1D2, 0x1D6 and, for the size, 0x1DA.
  EXPECT_EQ(mbr[0x1C2], 0x0C);
  EXPECT_EQ(fbinst::GetU32(&mbr[0x1C6]), plan.layout.data.lba);
  // The EFI system partition as the second entry, after the data partition.
  EXPECT_EQ(mbr[0x1D2], boot ? 0xEF : 0x00);
  // 167936 + 65536 = 233472, so the EFI system partition ends exactly where the data partition
  // begins, although it comes second in the table.
  EXPECT_EQ(fbinst::GetU32(&mbr[0x1D6]), boot ? 167936u : 0u);
  EXPECT_EQ(fbinst::GetU32(&mbr[0x1DA]), boot ? 65536u : 0u);
  EXPECT_TRUE(HoldsText(mbr, boot ? "no boot files are loaded yet" : "This is not a boot disk"));
  fbinst::Sector recordSector{};
  std::copy_n(disk.Sector(1).begin(), 512, recordSector.begin());
  const auto written = fbinst::DecodeLayoutRecord(recordSector);
  if (boot) {
    ASSERT_TRUE(written);
    EXPECT_EQ(written->kind, GetParam());
    EXPECT_EQ(written->dataLba, 233472u);
    EXPECT_FALSE(written->loaded);
  } else {
    EXPECT_TRUE(IsZero(disk.Sector(1))) << "the plain layout carries no signature";
  }
  EXPECT_EQ(disk.Commits(), 0) << "the caller commits";
}

// The disk id sits in the four bytes at 0x1B8 and has to survive both formats. The volume id, at
// 0x43 of the boot region, has to differ between them. The blank disk starts with an id of zero,
// so a nonzero one there must be new.
TEST_P(FormatStep, KeepsTheDisksIdAndGivesANewVolumeIdEachTime) {
  MemoryDisk disk(kEightGiB);
  MemoryDisk::SectorBytes old(512, 0);
  fbinst::PutU32(&old[0x1B8], 0x0BADCAFE);
  old[510] = 0x55;
  old[511] = 0xAA;
  disk.Put(0, old);
  fbinst::FormatPlan first, second;
  ASSERT_TRUE(Format(disk, GetParam(), first).ok());
  ASSERT_TRUE(Format(disk, GetParam(), second).ok());
  EXPECT_EQ(fbinst::GetU32(&disk.Sector(0)[0x1B8]), 0x0BADCAFEu);
  EXPECT_NE(fbinst::GetU32(&first.fatBootRegion[0x43]),
            fbinst::GetU32(&second.fatBootRegion[0x43]));

  MemoryDisk blank(kEightGiB);
  fbinst::FormatPlan fresh;
  ASSERT_TRUE(Format(blank, GetParam(), fresh).ok());
  EXPECT_NE(fbinst::GetU32(&blank.Sector(0)[0x1B8]), 0u) << "a disk without an id gets one";
}

// One sector below the minimum for the kind, so the limit itself is tested and not just some small
// disk.
TEST_P(FormatStep, ARefusedDiskIsNotWritten) {
  MemoryDisk disk(fbinst::MinimumDiskSectors(GetParam()) - 1, kOldData);
  fbinst::FormatPlan plan;
  EXPECT_EQ(Format(disk, GetParam(), plan).code, fbinst::ExitCode::kDiskTooSmall);
  EXPECT_TRUE(disk.Writes().empty());
}

// A first format on a disk of the same size counts the writes; then each of them but the first is
// made to fail in turn. Index 0 is left out because nothing would have changed yet and the old
// record would rightly still be there.
TEST_P(FormatStep, AFormatThatBreaksOffLeavesNoSignature) {
  MemoryDisk reference(kEightGiB);
  fbinst::FormatPlan plan;
  ASSERT_TRUE(Format(reference, GetParam(), plan).ok());
  const std::size_t writes = reference.Writes().size();
  for (std::size_t failing = 1; failing < writes; ++failing) {
    MemoryDisk disk(kEightGiB);
    ASSERT_TRUE(Format(disk, LayoutKind::kUsbHdd, plan).ok());  // an old make layout
    // The index counts from the start of the write log, which already holds the writes of the old
    // format, so those are added. A failed write is not logged, so the later ones fail too.
    disk.FailWritesFrom(disk.Writes().size() + failing);
    EXPECT_FALSE(Format(disk, GetParam(), plan).ok());
    fbinst::Sector record{};
    std::copy_n(disk.Sector(1).begin(), 512, record.begin());
    EXPECT_FALSE(fbinst::DecodeLayoutRecord(record)) << "broke off at write " << failing;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FormatStep,
                         ::testing::Values(LayoutKind::kUsbHdd, LayoutKind::kUsbZip,
                                           LayoutKind::kPlain),
                         [](const auto& info) {
                           // The names become part of the test names, which take letters and
                           // digits but no spaces or dashes.
                           return info.param == LayoutKind::kUsbHdd   ? "UsbHdd"
                                  : info.param == LayoutKind::kUsbZip ? "UsbZip"
                                                                      : "Plain";
                         });
