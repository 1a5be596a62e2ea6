// load and pack on a freshly formatted disk in memory: where each part of
// the archive lands, what pack changes in the MBR, and what both refuse.

#include <gtest/gtest.h>

#include <algorithm>

#include "archive_fixture.h"
#include "fbinst/byte_order.h"
#include "fbinst/esp_files.h"
#include "fbinst/format_step.h"
#include "fbinst/layout_record.h"
#include "fbinst/load_step.h"
#include "fbinst/pack_step.h"
#include "memory_disk.h"

using fbinst::ExitCode;
using fbinst::LayoutKind;
using Bytes = MemoryDisk::SectorBytes;
using namespace std::string_literals;

namespace {

constexpr std::uint64_t kDiskSectors = 4ull * 2048 * 1024;  // 4 GiB
// Written out as a number, so that a planned layout that moved the data partition would fail here.
// It is 114 MiB.
constexpr std::uint64_t kDataLba = 233472;

// The values wrap modulo 256, as at i = 37, where 262 becomes 6. Neighbouring bytes differ, so
// data that lands a few bytes off does not compare equal.
std::string CoreImage(std::size_t bytes) {
  std::string image(bytes, 0);
  for (std::size_t i = 0; i < bytes; ++i) image[i] = static_cast<char>(i * 7 + 3);
  return image;
}

// The bytes from 0x5C to 0x65 stay zero here, so whatever pack sets among them stands out. The
// pattern from 0x68 to 0x1B7 shows whether the rest of the code is copied unchanged.
std::string BootCode() {
  std::string code(512, 0);
  code[0] = '\xEB';
  code[1] = '\x63';
  code[0x66] = '\xEB';  // the drive check as the code has it
  code[0x67] = '\x05';
  for (std::size_t i = 0x68; i < 0x1B8; ++i) code[i] = static_cast<char>(i);
  code[0x1BE] = '\x77';  // a floppy's code beyond 0x1B8, never installed
  return code;
}

// The tests pick entries by position: 1 and 2 for contents, 4 for the EFI loader and kMbrIndex for
// the boot code. A new file must not shift these. Several sizes are no multiple of 512, and one is
// zero, to bring padding and empty files into play.
const std::vector<NamedContent> kFiles = {
    {"boot/grub/grub.cfg", "set timeout=5\n"},
    {"boot/memtest.bin", std::string(3000, 'M')},
    {"core.img", CoreImage(5000)},
    {"empty.txt", ""},
    {"esp/EFI/BOOT/BOOTX64.EFI", std::string(5000, 'E')},
    {"mbr.bin", BootCode()},
};
constexpr std::size_t kMbrIndex = 5;
const fbinst::Fat16Params kEsp = fbinst::EspVolume();

// Keeps zero bytes, so padding and terminators can be compared too. The range is not checked: from
// + count must lie within the bytes given.
std::string Text(const Bytes& bytes, std::size_t from, std::size_t count) {
  return std::string(bytes.begin() + static_cast<long>(from),
                     bytes.begin() + static_cast<long>(from + count));
}

// The bytes of consecutive sectors.
Bytes Span(const MemoryDisk& disk, std::uint64_t lba, std::uint64_t bytes) {
  // Whole sectors are read and the surplus is cut off at the end. For 5000 bytes that means ten
  // sectors, 5120 bytes, of which the last 120 are dropped.
  Bytes all;
  for (std::uint64_t s = 0; s * 512 < bytes; ++s) {
    const Bytes sector = disk.Sector(lba + s);
    all.insert(all.end(), sector.begin(), sector.end());
  }
  all.resize(bytes);
  return all;
}

// What the EFI system partition's root directory lists after its label.
std::string EspRootListing(const MemoryDisk& disk) {
  // Reads the directory's first sector only. Entry 0, the label, is skipped, and a name that
  // starts with zero ends the list. The 11-character names are joined without a separator, so an
  // empty string means that no file or folder is listed.
  const Bytes root = disk.Sector(kEsp.RootDirectoryLba());
  std::string names;
  for (std::size_t at = 32; at < 512 && root[at] != 0; at += 32) names += Text(root, at, 11);
  return names;
}

std::optional<fbinst::LayoutRecord> Record(const MemoryDisk& disk) {
  fbinst::Sector sector{};
  std::copy_n(disk.Sector(1).begin(), 512, sector.begin());
  return fbinst::DecodeLayoutRecord(sector);
}

// Each test gets its own disk, formatted for the kind under test, so a test that loads or breaks
// something does not affect the next.
class LoadAndPack : public ::testing::TestWithParam<LayoutKind> {
 protected:
  // Expectations are used because a fatal assertion needs to return from its function, which a
  // constructor does not allow.
  LoadAndPack() : disk(kDiskSectors, 0x5A) {
    fbinst::FormatPlan format;
    EXPECT_TRUE(fbinst::PlanFormat(disk, GetParam(), format).ok());
    EXPECT_TRUE(fbinst::WriteFormat(disk, format).ok());
    // A marker well inside the data partition. Put does not enter it in the write log, and
    // ExpectDataPartitionUntouched looks for it afterwards.
    disk.Put(kDataLba + 40000, Bytes(512, 0xD1));  // a file's bytes on the data partition
    // Drops the writes of the format, so that the first and last entries of the log belong to the
    // load under test.
    disk.ForgetWrites();
  }

  // PlanLoad takes a path, so the archive goes through a file in the scratch folder. If the plan
  // is refused, its status is returned and WriteLoad is not reached.
  fbinst::Status Load(const std::vector<unsigned char>& archive) {
    const std::string path = scratch.Write("a.fba", archive);
    fbinst::LoadPlan plan;
    if (fbinst::Status s = fbinst::PlanLoad(disk, path, plan); !s.ok()) return s;
    return fbinst::WriteLoad(disk, plan);
  }
  fbinst::Status Pack() {
    fbinst::PackPlan plan;
    if (fbinst::Status s = fbinst::PlanPack(disk, plan); !s.ok()) return s;
    return fbinst::WritePack(disk, plan);
  }
  // The end of a call is exclusive, so a write whose last sector is 233471 still passes. The
  // marker is compared as well, in case bytes changed without a logged write.
  void ExpectDataPartitionUntouched() {
    for (const auto& call : disk.Writes())
      EXPECT_LE(call.lba + call.sectors, kDataLba) << "a write at " << call.lba;
    EXPECT_EQ(disk.Sector(kDataLba + 40000), Bytes(512, 0xD1));
  }

  ScratchFolder scratch;
  MemoryDisk disk;
};

}  // namespace

TEST_P(LoadAndPack, LoadPutsEachPartInItsAreaAndMarksTheDiskLast) {
  const std::vector<unsigned char> archive = BuildArchive(kFiles);
  ASSERT_TRUE(Load(archive).ok());
  ExpectDataPartitionUntouched();
  // LBA 1 is written first to take the loaded mark away and last to set it, which is what keeps a
  // load that breaks off from looking complete.
  EXPECT_EQ(disk.Writes().front().lba, 1u);
  EXPECT_EQ(disk.Writes().back().lba, 1u);

  // The core image from LBA 2048, its block list starting at LBA 2049.
  Bytes core = Span(disk, 2048, 5000);
  EXPECT_EQ(fbinst::GetU64(&core[0x1F4]), 2049u);
  std::string expected = kFiles[2].second;
  // The same eight bytes are patched into the expected image before the whole is compared, so a
  // change anywhere else in the core image fails.
  fbinst::PutU64(reinterpret_cast<unsigned char*>(&expected[0x1F4]), 2049);
  EXPECT_EQ(std::string(core.begin(), core.end()), expected);

  // A ustar archive from LBA 18432 with the three other files, in order.
  const Bytes tar = Span(disk, 18432, 512 * 10);
  // The s suffix keeps the zero after the name: 18 characters and their terminator.
  EXPECT_EQ(Text(tar, 0, 19), "boot/grub/grub.cfg\0"s.substr(0, 19));
  // Sizes are octal text: the 14 bytes of grub.cfg are written as 16.
  EXPECT_EQ(Text(tar, 124, 12), "00000000016"s + '\0');
  EXPECT_EQ(Text(tar, 257, 6), "ustar"s + '\0');
  EXPECT_EQ(Text(tar, 512, 14), "set timeout=5\n");
  unsigned sum = 0;
  // The checksum is summed with its own field, bytes 148 to 155, taken as eight spaces, since its
  // value is not known while it is computed.
  for (std::size_t i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : tar[i];
  EXPECT_EQ(std::stoul(Text(tar, 148, 6), nullptr, 8), sum) << "the header's checksum";
  EXPECT_EQ(Text(tar, 1024, 16), "boot/memtest.bin");
  EXPECT_EQ(Text(tar, 1536, 3000), kFiles[1].second);
  // The 3000 bytes before it are padded to six blocks, 3072 bytes, so the next header starts at
  // 1536 + 3072 = 4608. An empty file has a header and no data, which puts the end blocks at
  // sector 10.
  EXPECT_EQ(Text(tar, 1536 + 3072, 9), "empty.txt");
  EXPECT_EQ(Text(tar, 1536 + 3072 + 124, 11), "00000000000");
  EXPECT_EQ(Span(disk, 18432 + 10, 1024), Bytes(1024, 0)) << "two zero blocks end it";

  EXPECT_EQ(Text(disk.Sector(2), 0, 512), kFiles[kMbrIndex].second) << "mbr.bin kept for pack";
  EXPECT_EQ(
      Span(disk, 3, fbinst::ArchiveDataOffset(6)),
      Bytes(archive.begin(), archive.begin() + static_cast<long>(fbinst::ArchiveDataOffset(6))))
      << "the archive's index";

  // The esp/ file in the EFI system partition, not in the tar: EFI (cluster
  // 2), BOOT (3), then its data from cluster 4.
  EXPECT_EQ(EspRootListing(disk), "EFI        ");
  // The entries \".\" and \"..\" take the first 64 bytes of the folder, so the loader is the
  // third. Short names are stored as eight plus three characters without the dot.
  EXPECT_EQ(Text(Span(disk, kEsp.ClusterLba(3), 96), 64, 11), "BOOTX64 EFI");
  EXPECT_EQ(Text(Span(disk, kEsp.ClusterLba(4), 5000), 0, 5000), kFiles[4].second);
  // The 5000 bytes fill clusters 4, 5 and 6. FAT16 entries are two bytes wide, so the entry of
  // cluster 6 is at byte 12.
  EXPECT_EQ(fbinst::GetU16(&disk.Sector(kEsp.FirstFatLba())[2 * 6]), 0xFFFFu)
      << "its chain ends in its third cluster";
  const auto record = Record(disk);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->loaded);
  EXPECT_EQ(record->kind, GetParam());
  EXPECT_EQ(record->coreImageBytes, 5000u);
  // grub.cfg takes one block, memtest.bin six and empty.txt none. With three headers and two end
  // blocks that makes 12.
  EXPECT_EQ(record->bootFilesBytes, 12u * 512) << "3 headers, 7 blocks of data, the end";
  // 440 is 0x1B8, where the disk id begins. mbr.bin has 512 bytes, but just those before the id
  // count as boot code.
  EXPECT_EQ(record->bootCodeBytes, 440u);
  EXPECT_EQ(record->espFilesBytes, 5000u);
}

TEST_P(LoadAndPack, PackInstallsTheKeptCodeAndSetsItsFieldsKeepingTheTable) {
  const Bytes before = disk.Sector(0);
  ASSERT_TRUE(Load(BuildArchive(kFiles)).ok());
  disk.ForgetWrites();
  ASSERT_TRUE(Pack().ok());
  // One write of one sector, so there is no moment between two writes in which the MBR holds part
  // of the new code.
  ASSERT_EQ(disk.Writes().size(), 1u);
  EXPECT_EQ(disk.Writes()[0].lba, 0u);
  EXPECT_EQ(disk.Writes()[0].sectors, 1u);

  const Bytes mbr = disk.Sector(0);
  const std::string code = BootCode();
  EXPECT_EQ(Text(mbr, 0, 0x5C), code.substr(0, 0x5C));
  EXPECT_EQ(fbinst::GetU64(&mbr[0x5C]), 2048u) << "the core image's first sector";
  EXPECT_EQ(mbr[0x64], 0xFF) << "the boot drive as the BIOS passes it";
  EXPECT_EQ(mbr[0x65], code[0x65]);
  // The kept code has a short jump, EB 05, at this place. On the HDD layout two no-operation bytes
  // replace it, so that execution falls into the instructions the jump would skip.
  if (GetParam() == LayoutKind::kUsbHdd) {
    EXPECT_EQ(Text(mbr, 0x66, 2), "\x90\x90") << "a drive number below 0x80 taken as 0x80";
  } else {
    EXPECT_EQ(Text(mbr, 0x66, 2), "\xEB\x05") << "ZIP trusts the BIOS's drive number";
  }
  EXPECT_EQ(Text(mbr, 0x68, 0x1B8 - 0x68), code.substr(0x68, 0x1B8 - 0x68));
  EXPECT_EQ(Bytes(mbr.begin() + 0x1B8, mbr.end()), Bytes(before.begin() + 0x1B8, before.end()))
      << "disk id, partition table and signature stay";
  ExpectDataPartitionUntouched();
}

TEST_P(LoadAndPack, RefusalsComeBeforeTheFirstWrite) {
  const std::string damaged = [] {
    std::vector<unsigned char> a = BuildArchive(kFiles);
    // Flips one bit and leaves the length as it was, so the size alone cannot give the damage
    // away.
    a.back() ^= 1;
    return std::string(a.begin(), a.end());
  }();
  // Most sizes sit right at a limit. The core image's area runs from LBA 2048 to 18432, exactly 8
  // MiB, so one byte more is too much. From 18432 to 167936 there are 73 MiB, which a file of that
  // size overruns because of its header and the end blocks. A 32 MiB file equals the whole EFI
  // system partition and leaves no room for its FATs.
  const struct {
    const char* what;
    std::vector<unsigned char> archive;
    ExitCode code;
  } cases[] = {
      {"damaged", std::vector<unsigned char>(damaged.begin(), damaged.end()),
       ExitCode::kBadArchive},
      {"not an archive", std::vector<unsigned char>(600, 'x'), ExitCode::kBadArchive},
      {"core image past the primary area",
       BuildArchive({{"core.img", std::string((8 << 20) + 1, 'c')}}), ExitCode::kArchiveTooLarge},
      {"core image under a sector", BuildArchive({{"core.img", std::string(511, 'c')}}),
       ExitCode::kBadArchive},
      {"boot code too short", BuildArchive({{"mbr.bin", std::string(439, 'm')}}),
       ExitCode::kBadArchive},
      {"boot code too long", BuildArchive({{"mbr.bin", std::string(513, 'm')}}),
       ExitCode::kBadArchive},
      {"boot files past the extended area",
       BuildArchive({{"a", std::string(60 << 20, 'a')}, {"b", std::string(45 << 20, 'b')}}),
       ExitCode::kArchiveTooLarge},
      {"boot files into the EFI system partition's 32 MiB",
       BuildArchive({{"a", std::string(73 << 20, 'a')}}), ExitCode::kArchiveTooLarge},
      {"EFI files past the EFI system partition",
       BuildArchive({{"esp/a", std::string(32 << 20, 'a')}}), ExitCode::kArchiveTooLarge},
      {"an EFI file without a short name", BuildArchive({{"esp/EFI/Boot.efi", "x"}}),
       ExitCode::kBadArchive},
  };
  // One disk serves all the cases, because a refused load has written nothing that could influence
  // the next.
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.archive).code, c.code) << c.what;
    EXPECT_TRUE(disk.Writes().empty()) << c.what;
  }
  EXPECT_EQ(Pack().code, ExitCode::kNotLoaded) << "nothing loaded yet";
  // 512 bytes is the smallest core image accepted, as 511 was refused above. The load succeeds
  // without mbr.bin, but it keeps no boot code that pack could install.
  ASSERT_TRUE(Load(BuildArchive({{"core.img", CoreImage(512)}})).ok());
  disk.ForgetWrites();
  EXPECT_EQ(Pack().code, ExitCode::kNotLoaded) << "an archive without mbr.bin";
  EXPECT_TRUE(disk.Writes().empty());
}

TEST_P(LoadAndPack, ALoadThatBreaksOffLeavesTheDiskUnloaded) {
  ASSERT_TRUE(Load(BuildArchive(kFiles)).ok());
  const std::size_t writes = disk.Writes().size();
  std::vector<NamedContent> newer = kFiles;
  // The same length as the old loader, so the new load makes as many writes as were counted, while
  // the content tells the two apart.
  newer[4].second = std::string(5000, 'N');
  for (std::size_t failing = 1; failing < writes; ++failing) {
    // Failing indexes count from the start of the log, so it has to be emptied first. The disk
    // itself is not reset: each round begins with what the previous one left behind.
    disk.ForgetWrites();
    disk.FailWritesFrom(failing);
    EXPECT_EQ(Load(BuildArchive(newer)).code, ExitCode::kIoError);
    // Lifts the failure, so that the refusal by Pack below comes from the record and not from a
    // write that cannot succeed.
    disk.FailWritesFrom(static_cast<std::size_t>(-1));
    const auto record = Record(disk);
    ASSERT_TRUE(record) << "the layout stays";
    EXPECT_FALSE(record->loaded) << "broke off at write " << failing;
    EXPECT_EQ(Pack().code, ExitCode::kNotLoaded);
    // The firmware finds no loader, or a whole one: the old before the
    // load emptied the partition, the new once it listed its files.
    if (!EspRootListing(disk).empty()) {
      const std::string loader = Text(Span(disk, kEsp.ClusterLba(4), 5000), 0, 5000);
      EXPECT_TRUE(loader == kFiles[4].second || loader == newer[4].second)
          << "a mixed loader after breaking off at write " << failing;
    }
  }
}

TEST(LoadAndPackRefused, OnADiskWithoutOurBootLayout) {
  ScratchFolder scratch;
  const std::string path = scratch.Write("a.fba", BuildArchive(kFiles));
  MemoryDisk plain(kDiskSectors);
  fbinst::FormatPlan format;
  ASSERT_TRUE(fbinst::PlanFormat(plain, LayoutKind::kPlain, format).ok());
  ASSERT_TRUE(fbinst::WriteFormat(plain, format).ok());
  MemoryDisk blank(kDiskSectors);
  // Neither the plain disk nor the blank one carries a layout record. Planning alone must turn
  // both down, so the write steps are not called at all.
  for (MemoryDisk* disk : {&plain, &blank}) {
    disk->ForgetWrites();
    fbinst::LoadPlan load;
    EXPECT_EQ(fbinst::PlanLoad(*disk, path, load).code, ExitCode::kNoLayout);
    fbinst::PackPlan pack;
    EXPECT_EQ(fbinst::PlanPack(*disk, pack).code, ExitCode::kNoLayout);
    EXPECT_TRUE(disk->Writes().empty());
  }
}

// The plain layout is left out because the fixture expects a disk that can be loaded; its refusal
// is tested just above.
INSTANTIATE_TEST_SUITE_P(Layouts, LoadAndPack,
                         ::testing::Values(LayoutKind::kUsbHdd, LayoutKind::kUsbZip),
                         [](const auto& info) {
                           return info.param == LayoutKind::kUsbHdd ? "UsbHdd" : "UsbZip";
                         });
