// Layout planning over the disk sizes that matter: the smallest accepted
// and one sector less, common stick sizes (among them those at which 32
// reserved sectors would leave cluster 2 off a 4 KiB or a cluster
// boundary), and the MBR's 2 TiB limit.

#include "fbinst/disk_layout.h"

#include <gtest/gtest.h>

using fbinst::ExitCode;
using fbinst::LayoutKind;

namespace {

// In sectors of 512 bytes: 2048 to the MiB, so 2097152 to the GiB.
constexpr std::uint64_t kGiB = 2048ull * 1024;
// An MBR table entry holds its start and its length in 32-bit sector numbers, which sets this
// limit.
constexpr std::uint64_t kTwoTiB = 1ull << 32;
constexpr std::uint64_t kSmallestBoot = 301056;    // 114 MiB of boot area + 33 MiB
// The heap starts on a 1 MiB boundary after the FATs, so 33 MiB leave 67584 - 2048 = 65536
// one-sector clusters, just above the 65525 that FAT32 needs. One disk sector less costs the
// partition a whole MiB, as its end is rounded down, and that is too few.
constexpr std::uint64_t kSmallestPlain = 69632;    // 1 MiB + 33 MiB
// Multiplied before the division, which gives 16567500 sectors, or 8089 MiB and 1228 sectors left
// over.
constexpr std::uint64_t kStick8 = kGiB * 79 / 10;  // 7.9 GiB, not a whole MiB
constexpr std::uint64_t kBootData = 233472;
// The data partition of a disk: from its first sector to the last 1 MiB
// boundary.
constexpr std::uint64_t DataSectors(std::uint64_t disk, std::uint64_t lba) {
  // The division drops the part of a MiB at the end: 16567500 becomes 16566272, less 233472 gives
  // 16332800. The rounded size must not be below lba, or the unsigned subtraction wraps.
  return disk / 2048 * 2048 - lba;
}

// One disk and the plan expected for it, with sizes and addresses in 512-byte sectors. In a
// refused row the last three fields are zero as fillers; the test does not compare them.
struct Case {
  const char* name;
  std::uint64_t diskSectors;
  LayoutKind kind;
  ExitCode outcome;
  std::uint64_t dataLba;
  std::uint64_t dataSectors;
  std::uint32_t sectorsPerCluster;
};

// Limits come in pairs, the last size accepted next to the first refused, so that a bound off by
// one sector fails a row.
const Case kCases[] = {
    {"hdd smallest", kSmallestBoot, LayoutKind::kUsbHdd, ExitCode::kOk, 233472, 67584, 1},
    {"hdd one sector less", kSmallestBoot - 1, LayoutKind::kUsbHdd, ExitCode::kDiskTooSmall, 0, 0,
     0},
    {"zip smallest", kSmallestBoot, LayoutKind::kUsbZip, ExitCode::kOk, 233472, 67584, 1},
    {"zip one sector less", kSmallestBoot - 1, LayoutKind::kUsbZip, ExitCode::kDiskTooSmall, 0, 0,
     0},
    {"plain smallest", kSmallestPlain, LayoutKind::kPlain, ExitCode::kOk, 2048, 67584, 1},
    {"plain one sector less", kSmallestPlain - 1, LayoutKind::kPlain, ExitCode::kDiskTooSmall, 0, 0,
     0},
    {"boot area only", 233472, LayoutKind::kUsbHdd, ExitCode::kDiskTooSmall, 0, 0, 0},
    {"empty disk", 0, LayoutKind::kPlain, ExitCode::kDiskTooSmall, 0, 0, 0},
    // An odd size: the partition ends on the last 1 MiB boundary.
    {"hdd 1 GiB and a bit", kGiB + 2047, LayoutKind::kUsbHdd, ExitCode::kOk, 233472, kGiB - 233472,
     8},
    {"hdd 1 GiB", kGiB, LayoutKind::kUsbHdd, ExitCode::kOk, 233472, kGiB - 233472, 8},
    {"zip 1 GiB", kGiB, LayoutKind::kUsbZip, ExitCode::kOk, 233472, kGiB - 233472, 8},
    {"plain 1 GiB", kGiB, LayoutKind::kPlain, ExitCode::kOk, 2048, kGiB - 2048, 8},
    {"hdd 8 GiB", 8 * kGiB, LayoutKind::kUsbHdd, ExitCode::kOk, 233472, 8 * kGiB - 233472, 8},
    {"plain 8 GiB", 8 * kGiB, LayoutKind::kPlain, ExitCode::kOk, 2048, 8 * kGiB - 2048, 8},
    {"zip 64 GiB", 64 * kGiB, LayoutKind::kUsbZip, ExitCode::kOk, 233472, 64 * kGiB - 233472, 64},
    {"plain 64 GiB", 64 * kGiB, LayoutKind::kPlain, ExitCode::kOk, 2048, 64 * kGiB - 2048, 64},
    {"plain 147 MiB", kSmallestBoot, LayoutKind::kPlain, ExitCode::kOk, 2048,
     DataSectors(kSmallestBoot, 2048), 1},
    {"hdd 7.9 GiB", kStick8, LayoutKind::kUsbHdd, ExitCode::kOk, kBootData,
     DataSectors(kStick8, kBootData), 8},
    {"zip 7.9 GiB", kStick8, LayoutKind::kUsbZip, ExitCode::kOk, kBootData,
     DataSectors(kStick8, kBootData), 8},
    {"plain 7.9 GiB", kStick8, LayoutKind::kPlain, ExitCode::kOk, 2048, DataSectors(kStick8, 2048),
     8},
    {"hdd 31 GiB", 31 * kGiB, LayoutKind::kUsbHdd, ExitCode::kOk, kBootData,
     DataSectors(31 * kGiB, kBootData), 32},
    {"zip 31 GiB", 31 * kGiB, LayoutKind::kUsbZip, ExitCode::kOk, kBootData,
     DataSectors(31 * kGiB, kBootData), 32},
    {"plain 31 GiB", 31 * kGiB, LayoutKind::kPlain, ExitCode::kOk, 2048,
     DataSectors(31 * kGiB, 2048), 32},
    {"hdd 33 GiB", 33 * kGiB, LayoutKind::kUsbHdd, ExitCode::kOk, kBootData,
     DataSectors(33 * kGiB, kBootData), 64},
    {"zip 33 GiB", 33 * kGiB, LayoutKind::kUsbZip, ExitCode::kOk, kBootData,
     DataSectors(33 * kGiB, kBootData), 64},
    {"plain 33 GiB", 33 * kGiB, LayoutKind::kPlain, ExitCode::kOk, 2048,
     DataSectors(33 * kGiB, 2048), 64},
    {"hdd 64 GiB", 64 * kGiB, LayoutKind::kUsbHdd, ExitCode::kOk, kBootData,
     DataSectors(64 * kGiB, kBootData), 64},
    {"zip 2 TiB", kTwoTiB, LayoutKind::kUsbZip, ExitCode::kOk, kBootData,
     DataSectors(kTwoTiB, kBootData), 64},
    {"hdd 2 TiB", kTwoTiB, LayoutKind::kUsbHdd, ExitCode::kOk, 233472, kTwoTiB - 233472, 64},
    {"plain 2 TiB", kTwoTiB, LayoutKind::kPlain, ExitCode::kOk, 2048, kTwoTiB - 2048, 64},
    {"hdd 2 TiB and a sector", kTwoTiB + 1, LayoutKind::kUsbHdd, ExitCode::kDiskTooLarge, 0, 0, 0},
    {"plain 2 TiB and a sector", kTwoTiB + 1, LayoutKind::kPlain, ExitCode::kDiskTooLarge, 0, 0, 0},
};

}  // namespace

// Plans each row of the table and compares the result with the row, then checks rules that hold
// for any accepted disk: the partition lies within the disk, the FAT covers the clusters, and the
// heap fills the partition.
TEST(DiskLayout, EachSizeAndLayoutIsPlannedOrRefusedFieldByField) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Fresh for each row, so that no value left by an earlier plan can satisfy a check.
    fbinst::DiskLayout layout;
    const fbinst::Status status = fbinst::PlanDiskLayout(c.diskSectors, c.kind, layout);
    // Fatal on purpose: with the wrong outcome the fields below would mean nothing. It ends the
    // whole test, so later rows do not run.
    ASSERT_EQ(status.code, c.outcome) << status.reason;
    // A refusal must give a reason, but what it leaves in layout is not checked.
    if (c.outcome != ExitCode::kOk) {
      EXPECT_FALSE(status.reason.empty());
      continue;
    }
    EXPECT_EQ(layout.data.lba, c.dataLba);
    EXPECT_EQ(layout.data.sectors, c.dataSectors);
    EXPECT_EQ(layout.data.EndLba() % 2048, 0u) << "the partition ends on a 1 MiB boundary";
    EXPECT_LE(layout.data.EndLba(), c.diskSectors);
    // 64 heads of 32 sectors make a cylinder of 2048 sectors, exactly 1 MiB; the other two layouts
    // use 255 heads of 63.
    EXPECT_EQ(layout.geometry.heads, c.kind == LayoutKind::kUsbZip ? 64u : 255u);
    EXPECT_EQ(layout.geometry.sectorsPerTrack, c.kind == LayoutKind::kUsbZip ? 32u : 63u);

    const fbinst::Fat32Params& fat = layout.fat;
    EXPECT_EQ(fat.partitionLba, c.dataLba);
    EXPECT_EQ(fat.totalSectors, c.dataSectors);
    EXPECT_EQ(fat.sectorsPerCluster, c.sectorsPerCluster);
    EXPECT_GE(fat.reservedSectors, 32u);
    EXPECT_GE(fat.clusterCount, 65525u) << "fewer clusters would make it FAT16";
    // A 512-byte sector holds 128 entries of four bytes. The 2 added are entries 0 and 1, which
    // belong to no cluster, as numbering starts at 2.
    EXPECT_GE(fat.fatSectors * 128ull, fat.clusterCount + 2ull) << "each cluster has its entry";
    // The FAT format's own formula overestimates the FAT by a little only.
    EXPECT_LT(fat.fatSectors * 128ull, (fat.clusterCount + 2ull) * 101 / 100 + 128ull * 8);
    // Computed in 64 bits: on the 2 TiB disk the heap ends at sector 4294967296, one more than 32
    // bits can hold.
    const std::uint64_t heapEnd =
        fat.ClusterHeapLba() + std::uint64_t{fat.clusterCount} * fat.sectorsPerCluster;
    EXPECT_LE(heapEnd, layout.data.EndLba());
    // With the check above, this leaves less than one cluster between the heap's end and the
    // partition's, so the cluster count is neither too high nor too low.
    EXPECT_GT(heapEnd + fat.sectorsPerCluster, layout.data.EndLba()) << "no cluster left over";
    // Cluster 2, and so every cluster, starts on a 1 MiB boundary of the
    // disk and on a cluster boundary, so that none straddles a flash page.
    EXPECT_EQ(fat.ClusterHeapLba() % 2048, 0u) << "cluster 2 at LBA " << fat.ClusterHeapLba();
    EXPECT_EQ(fat.ClusterHeapLba() % fat.sectorsPerCluster, 0u);
    // The reserved area takes up the slack that aligns cluster 2: to the base of 32 sectors it may
    // add at most 2047, as 2048 more would only skip a whole MiB.
    EXPECT_LT(fat.reservedSectors, 32u + 2048u);
  }
}

TEST(DiskLayout, TheRefusalOfATooSmallDiskNamesTheMinimum) {
  EXPECT_EQ(fbinst::MinimumDiskSectors(LayoutKind::kUsbHdd), kSmallestBoot);
  EXPECT_EQ(fbinst::MinimumDiskSectors(LayoutKind::kUsbZip), kSmallestBoot);
  EXPECT_EQ(fbinst::MinimumDiskSectors(LayoutKind::kPlain), kSmallestPlain);
  fbinst::DiskLayout layout;
  // 204800 sectors are 100 MiB, below the minimum of 301056 sectors or 147 MiB. The reason must
  // name that minimum in both units.
  const fbinst::Status status = fbinst::PlanDiskLayout(204800, LayoutKind::kUsbZip, layout);
  EXPECT_NE(status.reason.find("301056"), std::string::npos) << status.reason;
  EXPECT_NE(status.reason.find("147 MiB"), std::string::npos) << status.reason;
}

TEST(DiskLayout, ClusterSizeFollowsWindowsTable) {
  struct Step {
    std::uint64_t sectors;
    std::uint32_t perCluster;
  };
  // Each upper bound is inclusive, so the sizes come as a bound and the sector after it: 260 MiB,
  // then 8, 16 and 32 GiB. The result 0 stands for a volume too small for FAT32; 1 is a cluster of
  // 512 bytes and 64 one of 32 KiB.
  const Step steps[] = {{66600, 0},     {66601, 1},     {532480, 1},    {532481, 8},
                        {16777216, 8},  {16777217, 16}, {33554432, 16}, {33554433, 32},
                        {67108864, 32}, {67108865, 64}, {kTwoTiB, 64}};
  for (const Step& step : steps)
    EXPECT_EQ(fbinst::Fat32SectorsPerCluster(step.sectors), step.perCluster) << step.sectors;
}
