// The EFI system partition's volume and its files as load lays them out:
// the FAT16 shape of its 32 MiB, which names it takes, and where each
// file's directory entry, chain and data lie.

#include "fbinst/esp_files.h"

#include <gtest/gtest.h>

#include <string>

#include "fbinst/byte_order.h"

using fbinst::ExitCode;
using fbinst::GetU16;
using fbinst::GetU32;

namespace {

// Shared by the tests below, none of which changes it.
const fbinst::Fat16Params kVolume = fbinst::EspVolume();

// The 32-byte directory entry of NAME11 within a directory's bytes.
const unsigned char* FindEntry(const unsigned char* directory, std::size_t bytes,
                               const std::string& name11) {
  // Names are compared as stored: base padded with spaces to eight characters, extension to three,
  // no dot. The search covers the given bytes in full and does not stop at an unused entry.
  for (std::size_t at = 0; at + 32 <= bytes; at += 32)
    if (std::string(reinterpret_cast<const char*>(directory + at), 11) == name11)
      return directory + at;
  // Null means no such entry.
  return nullptr;
}

}  // namespace

TEST(EspVolume, ThirtyTwoMibAsWindowsFormatShapesFat16) {
  EXPECT_EQ(kVolume.partitionLba, 167936u);
  EXPECT_EQ(kVolume.totalSectors, 65536u);
  EXPECT_EQ(kVolume.sectorsPerCluster, 4u);  // 2 KiB, by the table up to 128 MiB
  // 64 sectors of 256 two-byte entries give 16384, enough for 16343 clusters and the two reserved
  // entries.
  EXPECT_EQ(kVolume.fatSectors, 64u);
  EXPECT_EQ(kVolume.clusterCount, 16343u);
  EXPECT_GE(kVolume.fatSectors * 256u, kVolume.clusterCount + 2) << "the FAT holds every cluster";

  const std::vector<unsigned char> boot = fbinst::BuildFat16BootSector(kVolume, {64, 32}, 7);
  // The 16-bit field ends at 65535, one short of this volume, so it must be 0 to send readers to
  // the 32-bit one.
  EXPECT_EQ(GetU16(&boot[0x13]), 0u) << "65,536 sectors: the 32-bit field";
  EXPECT_EQ(GetU32(&boot[0x20]), 65536u);
  EXPECT_EQ(GetU32(&boot[0x1C]), 167936u) << "hidden sectors: the partition's start";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&boot[0x36]), 8), "FAT16   ");
}

// Plans each set of paths and compares only the exit code. A set is refused as a whole if one of
// its names is.
TEST(EspFiles, TakesShortNamesOnlyAndEachPathOnce) {
  const struct {
    std::vector<std::string> paths;
    ExitCode expected;
  } cases[] = {
      {{"EFI/BOOT/BOOTX64.EFI", "EFI/BOOT/grubx64.efi", "EFI/debian/grub.cfg"}, ExitCode::kOk},
      {{"A", "B.C", "12345678.123", "_~$!#%&'.@^`", "(){}-.1"}, ExitCode::kOk},
      {{"EFI/BOOT/Bootx64.efi"}, ExitCode::kBadArchive},  // mixed case needs a long name
      {{"EFI/toolong123.efi"}, ExitCode::kBadArchive},
      {{"EFI/a.efix"}, ExitCode::kBadArchive},
      {{"EFI/a.b.c"}, ExitCode::kBadArchive},
      {{"EFI/a b.efi"}, ExitCode::kBadArchive},
      {{"EFI/a+b.efi"}, ExitCode::kBadArchive},
      {{"EFI/.efi"}, ExitCode::kBadArchive},
      {{"EFI/name."}, ExitCode::kBadArchive},
      {{"EFI/a.efi", "efi/A.EFI"}, ExitCode::kBadArchive},  // one short name, twice
      {{"EFI/BOOT", "EFI/BOOT/X.EFI"}, ExitCode::kBadArchive},  // a file and a directory
      {{"EFI/BOOT/X.EFI", "EFI/BOOT"}, ExitCode::kBadArchive},
  };
  for (const auto& c : cases) {
    std::vector<fbinst::EspFile> files;
    std::string names;
    for (const std::string& path : c.paths) {
      // Ten bytes each, so that only a name, not the room, can be the cause of a refusal.
      files.push_back({path, 10});
      names += path + " ";
    }
    fbinst::EspContents contents;
    EXPECT_EQ(fbinst::PlanEspContents(kVolume, files, contents).code, c.expected) << names;
  }
}

TEST(EspFiles, RefusesWhatDoesNotFitTheVolume) {
  // 16343 clusters of 2048 bytes are 33470464 bytes. One file may fill them all, while a single
  // byte more needs a cluster that does not exist.
  const std::uint64_t room = std::uint64_t{kVolume.clusterCount} * kVolume.ClusterBytes();
  fbinst::EspContents contents;
  EXPECT_TRUE(fbinst::PlanEspContents(kVolume, {{"ALL.BIN", room}}, contents).ok());
  EXPECT_EQ(fbinst::PlanEspContents(kVolume, {{"ALL.BIN", room + 1}}, contents).code,
            ExitCode::kArchiveTooLarge);
  // A directory's cluster counts too.
  EXPECT_EQ(fbinst::PlanEspContents(kVolume, {{"DIR/ALL.BIN", room}}, contents).code,
            ExitCode::kArchiveTooLarge);
  std::vector<fbinst::EspFile> many;
  // Empty files take no clusters, so only the root directory can run out: its 512 entries less the
  // label leave 511, and the last file finds no place.
  for (int i = 0; i < 512; ++i) many.push_back({"F" + std::to_string(i), 0});
  EXPECT_EQ(fbinst::PlanEspContents(kVolume, many, contents).code, ExitCode::kArchiveTooLarge)
      << "the root directory holds the label and 511 entries";
  many.pop_back();
  EXPECT_TRUE(fbinst::PlanEspContents(kVolume, many, contents).ok());
}

// Reads the planned bytes as a FAT driver would, from directory entry to first cluster to chain,
// instead of trusting the plan's own numbers.
TEST(EspFiles, DirectoriesFirstThenEachFileContiguousInTheOrderGiven) {
  fbinst::EspContents contents;
  // The sizes cover the cases of rounding to 2048-byte clusters: 5000 takes three, 2048 exactly
  // one, 0 none and 1 a whole one.
  ASSERT_TRUE(fbinst::PlanEspContents(kVolume,
                                      {{"EFI/BOOT/BOOTX64.EFI", 5000},
                                       {"EFI/BOOT/grubx64.efi", 2048},
                                       {"EFI/BOOT/EMPTY", 0},
                                       {"EFI/debian/grub.cfg", 1}},
                                      contents)
                  .ok());
  // The metadata is one block: first FAT, second FAT, root directory, then the directories'
  // clusters. The pointers below follow that order.
  const unsigned char* fat = contents.metadata.data();
  const std::size_t fatBytes = kVolume.fatSectors * 512;
  const unsigned char* root = fat + 2 * fatBytes;
  // This is cluster 2, so cluster n lies at heap + (n - 2) * 2048: BOOT, cluster 3, at 2048 and
  // debian, cluster 4, at 4096.
  const unsigned char* heap = root + 512 * 32;
  // Fatal, because the pointers above are read through below and a shorter block would be overrun.
  // File contents are not part of it.
  ASSERT_EQ(contents.metadata.size(), 2 * fatBytes + 512 * 32 + 3 * 2048u)
      << "the FATs, the root directory and three directories' clusters";
  EXPECT_EQ(std::string(fat + fatBytes, fat + 2 * fatBytes), std::string(fat, fat + fatBytes));
  // Entry 0 belongs to no cluster; its low byte repeats the media descriptor, 0xF8 for a fixed
  // disk.
  EXPECT_EQ(GetU16(fat), 0xFFF8u);

  const unsigned char* label = FindEntry(root, 512 * 32, "ORNAKEFI   ");
  ASSERT_NE(label, nullptr);
  // Byte 11 holds the attributes: 0x08 marks a volume label, 0x10 a directory and 0x20 an ordinary
  // file.
  EXPECT_EQ(label[11], 0x08);
  const unsigned char* efi = FindEntry(root, 512 * 32, "EFI        ");
  ASSERT_NE(efi, nullptr);
  EXPECT_EQ(efi[11], 0x10);
  EXPECT_EQ(GetU16(efi + 26), 2u);
  // EFI (2), then BOOT (3) and debian (4) in the order met.
  const unsigned char* boot = FindEntry(heap, 2048, "BOOT       ");
  const unsigned char* debian = FindEntry(heap, 2048, "DEBIAN     ");
  ASSERT_NE(boot, nullptr);
  ASSERT_NE(debian, nullptr);
  EXPECT_EQ(GetU16(boot + 26), 3u);
  EXPECT_EQ(debian[12], 0x08) << "a name in lower case: the flag Windows sets";
  // The parent of BOOT is EFI at cluster 2. EFI's own parent is the root, which has no cluster in
  // FAT16 and is written as 0.
  EXPECT_EQ(GetU16(FindEntry(heap + 2048, 2048, "..         ") + 26), 2u);
  EXPECT_EQ(GetU16(FindEntry(heap, 2048, "..         ") + 26), 0u) << "the root";

  // Files from cluster 5: BOOTX64.EFI 5-7, grubx64.efi 8, EMPTY none,
  // grub.cfg 9; every chain ends where its file does.
  const struct {
    const unsigned char* directory;
    const char* name;
    std::uint16_t first, clusters;
    // Bit 0x08 shows the base in lower case and 0x10 the extension, so grubx64.efi has both, 0x18.
    unsigned char caseFlags;
    std::uint32_t size;
  } files[] = {
      {heap + 2048, "BOOTX64 EFI", 5, 3, 0x00, 5000},
      {heap + 2048, "GRUBX64 EFI", 8, 1, 0x18, 2048},
      {heap + 2048, "EMPTY      ", 0, 0, 0x00, 0},
      {heap + 4096, "GRUB    CFG", 9, 1, 0x18, 1},
  };
  for (const auto& f : files) {
    const unsigned char* entry = FindEntry(f.directory, 2048, f.name);
    ASSERT_NE(entry, nullptr) << f.name;
    EXPECT_EQ(entry[11], 0x20) << f.name;
    EXPECT_EQ(entry[12], f.caseFlags) << f.name;
    EXPECT_EQ(GetU16(entry + 26), f.first) << f.name;
    EXPECT_EQ(GetU32(entry + 28), f.size) << f.name;
    // Each entry names the next cluster and the last holds 0xFFFF: for BOOTX64.EFI 5 gives 6, 6
    // gives 7 and 7 ends. An empty file has no chain to walk.
    for (std::uint16_t i = 0; i < f.clusters; ++i)
      EXPECT_EQ(GetU16(fat + 2 * (f.first + i)), i + 1 == f.clusters ? 0xFFFF : f.first + i + 1)
          << f.name;
  }
  EXPECT_EQ(GetU16(fat + 2 * 10), 0u) << "the rest is free";
  // File data starts right after the three directories' clusters, and its extent runs to the end
  // of the volume, not just to the last file.
  EXPECT_EQ(contents.fileData.lba, kVolume.ClusterLba(5));
  EXPECT_EQ(contents.fileData.EndLba(), 167936u + 65536u);
  // The bytes that fill a file's last cluster: 6144 - 5000 = 1144, and none when the size is a
  // whole number of clusters.
  EXPECT_EQ(fbinst::EspFilePadding(kVolume, 5000), 3 * 2048u - 5000);
  EXPECT_EQ(fbinst::EspFilePadding(kVolume, 2048), 0u);
}
