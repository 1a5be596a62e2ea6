// The FAT32 boot region, FATs and directories, field by field against the
// published layout (offsets written out here, not taken from the code).

#include "fbinst/fat32_volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fbinst/byte_order.h"
#include "fbinst/disk_layout.h"

using fbinst::GetU16;
using fbinst::GetU32;

// Plans a USB-ZIP layout on a disk of 2048 * 1024 sectors (1 GiB) and reads back the nine sectors
// built from it. The size is asserted first because the checks below index straight into the
// region.
TEST(Fat32Volume, BootSectorFsInfoAndTheirBackupsHoldTheVolumesShape) {
  fbinst::DiskLayout layout;
  ASSERT_TRUE(fbinst::PlanDiskLayout(2048ull * 1024, fbinst::LayoutKind::kUsbZip, layout).ok());
  const fbinst::Fat32Params& fat = layout.fat;
  const std::vector<unsigned char> region =
      fbinst::BuildFat32BootRegion(fat, layout.geometry, 0xCAFEF00D, 2);
  ASSERT_EQ(region.size(), 9u * 512);

  // The boot sectors stand at 0 to 2 and their backups at 6 to 8, so the same checks run from both
  // bases. From copy 6, b + 1024 + 510 is still inside sector 8, the last of the region.
  for (const std::size_t copy : {0u, 6u}) {
    SCOPED_TRACE(copy);
    const unsigned char* b = &region[copy * 512];
    EXPECT_EQ(b[0], 0xEB);
    EXPECT_EQ(b[2], 0x90);
    EXPECT_EQ(GetU16(b + 11), 512);
    EXPECT_EQ(b[13], 8);
    EXPECT_EQ(GetU16(b + 14), fat.reservedSectors);
    EXPECT_EQ(b[16], 2) << "two FATs";
    EXPECT_EQ(GetU16(b + 17), 0) << "FAT32: no fixed root directory";
    EXPECT_EQ(GetU16(b + 19), 0);
    EXPECT_EQ(b[21], 0xF8);
    EXPECT_EQ(GetU16(b + 22), 0);
    EXPECT_EQ(GetU16(b + 24), 32) << "ZIP: 32 sectors per track";
    EXPECT_EQ(GetU16(b + 26), 64) << "ZIP: 64 heads";
    // 233472 is 114 * 2048, a whole number of 64 x 32 cylinders, so the partition starts on a
    // cylinder boundary. The size below it is the rest of the disk, 1863680 sectors.
    EXPECT_EQ(GetU32(b + 28), 233472u) << "hidden sectors: the partition's start";
    EXPECT_EQ(GetU32(b + 32), 2048u * 1024 - 233472);
    EXPECT_EQ(GetU32(b + 36), fat.fatSectors);
    EXPECT_EQ(GetU16(b + 40), 0) << "FATs mirrored";
    EXPECT_EQ(GetU16(b + 42), 0) << "version 0.0";
    EXPECT_EQ(GetU32(b + 44), 2u) << "root directory in cluster 2";
    EXPECT_EQ(GetU16(b + 48), 1) << "FSInfo in sector 1";
    EXPECT_EQ(GetU16(b + 50), 6) << "backup boot sector in sector 6";
    EXPECT_EQ(b[64], 0x80);
    EXPECT_EQ(b[66], 0x29);
    EXPECT_EQ(GetU32(b + 67), 0xCAFEF00Du);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 71), 11), "ORNAKUSB   ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 82), 8), "FAT32   ");
    EXPECT_EQ(GetU16(b + 510), 0xAA55);

    const unsigned char* info = b + 512;
    EXPECT_EQ(GetU32(info), 0x41615252u);
    EXPECT_EQ(GetU32(info + 484), 0x61417272u);
    // The last argument of BuildFat32BootRegion, 2, is the number of clusters in use. They are
    // clusters 2 and 3, as data clusters count from 2, so the next free one is 4.
    EXPECT_EQ(GetU32(info + 488), fat.clusterCount - 2) << "free: all but the two used";
    EXPECT_EQ(GetU32(info + 492), 4u) << "the first free cluster";
    EXPECT_EQ(GetU32(info + 508), 0xAA550000u);
    EXPECT_EQ(GetU16(b + 1024 + 510), 0xAA55) << "the third boot sector";
  }
  // An assertion rather than an expectation, so that a region filled wrongly stops at its first
  // bad byte instead of reporting up to 1536 of them.
  for (std::size_t sector : {3u, 4u, 5u})
    for (std::size_t i = 0; i < 512; ++i) ASSERT_EQ(region[sector * 512 + i], 0) << sector;
}

TEST(Fat32Volume, FatAndRootDirectoryStartACleanVolumeWithItsLabel) {
  // With one cluster in use the sector holds three entries of four bytes: two reserved ones and
  // the root's. The remaining 512 - 12 = 500 bytes must be zero, which marks their clusters free.
  const std::vector<unsigned char> fat = fbinst::BuildFatFirstSector(1);
  EXPECT_EQ(GetU32(&fat[0]), 0x0FFFFFF8u);
  EXPECT_EQ(GetU32(&fat[4]), 0x0FFFFFFFu);
  EXPECT_EQ(GetU32(&fat[8]), 0x0FFFFFFFu) << "the root's one cluster ends its chain";
  EXPECT_EQ(std::count(fat.begin() + 12, fat.end(), 0), 500);

  const std::vector<unsigned char> root = fbinst::BuildRootDirectoryFirstSector(std::nullopt);
  EXPECT_EQ(std::string(root.begin(), root.begin() + 11), "ORNAKUSB   ");
  EXPECT_EQ(root[11], 0x08);
  EXPECT_EQ(std::count(root.begin() + 32, root.end(), 0), 480) << "no other entry";
}

TEST(Fat32Volume, AnEmptyRootFolderHasItsEntryItsClusterAndDotEntries) {
  // The date packs years since 1980, month and day: 2026 gives 46. The time keeps seconds in steps
  // of two, so 58 is stored as 29; an odd second could not be told from the even one before it.
  const fbinst::Fat32RootFolder folder{"ISO        ", fbinst::FatDate(2026, 12, 21),
                                       fbinst::FatTime(13, 59, 58)};
  EXPECT_EQ(folder.date, (46 << 9) | (12 << 5) | 21);
  EXPECT_EQ(folder.time, (13 << 11) | (59 << 5) | 29);

  const std::vector<unsigned char> fat = fbinst::BuildFatFirstSector(2);
  EXPECT_EQ(GetU32(&fat[8]), 0x0FFFFFFFu);
  EXPECT_EQ(GetU32(&fat[12]), 0x0FFFFFFFu) << "the folder's one cluster, 3";
  EXPECT_EQ(std::count(fat.begin() + 16, fat.end(), 0), 496);

  const std::vector<unsigned char> root = fbinst::BuildRootDirectoryFirstSector(folder);
  const unsigned char* entry = &root[32];
  EXPECT_EQ(std::string(entry, entry + 11), "ISO        ");
  EXPECT_EQ(entry[11], 0x10) << "a directory";
  // The cluster number is split, its high half at 20 and its low half at 26, so both are read to
  // prove that it is 3.
  EXPECT_EQ(GetU16(entry + 20), 0);
  EXPECT_EQ(GetU16(entry + 26), 3) << "in cluster 3";
  EXPECT_EQ(GetU32(entry + 28), 0u) << "a directory's size is 0";
  // The one timestamp fills the creation and write fields alike, and the access field, which has a
  // date but no time. That makes two times and three dates.
  for (const int at : {14, 22}) EXPECT_EQ(GetU16(entry + at), folder.time) << at;
  for (const int at : {16, 18, 24}) EXPECT_EQ(GetU16(entry + at), folder.date) << at;
  EXPECT_EQ(std::count(root.begin() + 64, root.end(), 0), 448);

  const std::vector<unsigned char> own = fbinst::BuildFolderFirstSector(folder);
  EXPECT_EQ(std::string(own.begin(), own.begin() + 11), ".          ");
  EXPECT_EQ(own[11], 0x10);
  EXPECT_EQ(GetU16(&own[26]), 3) << "\".\" is the folder itself";
  EXPECT_EQ(std::string(own.begin() + 32, own.begin() + 43), "..         ");
  EXPECT_EQ(own[43], 0x10);
  // The two halves are joined with OR, so a bit set in either one fails the check. Zero is
  // required here although the root really lies in cluster 2.
  EXPECT_EQ(GetU16(&own[32 + 20]) | GetU16(&own[32 + 26]), 0) << "\"..\" is the root: 0";
  EXPECT_EQ(std::count(own.begin() + 64, own.end(), 0), 448);
}
