/*
 * Checks that a WriteVerifier placed between a command and its disk reads back what was written
 * into its areas and reports the first bad spot. WriteSome sends the same five writes through the
 * verifier in each test, and Verify, called after them, compares the FakeDisk underneath. The
 * tests differ in the disk's faults: none, one that touches an area, or one outside them all.
 */
#include "fbinst/write_verifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_disk.h"

namespace {

using fbinst::CheckedArea;
using fbinst::ExitCode;
using fbinst::kSectorSize;
using fbinst::Status;
using fbinst::WriteVerifier;
using testing::HasSubstr;

constexpr std::uint64_t kDiskSectors = 1 << 16;

// Name, first sector and sector count: the second area covers sectors 2048 to 6143.
std::vector<CheckedArea> Areas() {
  return {{"主引导记录", 0, 1}, {"主引导区", 2048, 4096}};
}

std::vector<unsigned char> Filled(std::size_t sectors, unsigned char value) {
  return std::vector<unsigned char>(sectors * kSectorSize, value);
}

// Writes as a command would: the MBR, a stretch of the boot area in pieces,
// one of them twice with other bytes, and data outside every area.
void WriteSome(fbinst::IDisk& disk) {
  ASSERT_TRUE(disk.Write(0, 1, Filled(1, 0x11).data()).ok());
  ASSERT_TRUE(disk.Write(2040, 16, Filled(16, 0x22).data()).ok());      // 8 in the area
  ASSERT_TRUE(disk.Write(2056, 2048, Filled(2048, 0x33).data()).ok());
  ASSERT_TRUE(disk.Write(3000, 4, Filled(4, 0x44).data()).ok());        // replaces 0x33
  ASSERT_TRUE(disk.Write(40000, 8, Filled(8, 0x55).data()).ok());       // in no area
}

TEST(WriteVerifier, ReadsBackFromTheMediumJustTheSectorsWrittenIntoItsAreas) {
  FakeDisk disk(kDiskSectors);
  WriteVerifier verifier(disk, Areas());
  WriteSome(verifier);
  const Status status = verifier.Verify();
  EXPECT_TRUE(status.ok()) << status.reason;
  // One sector for the MBR, 8 for 2048 to 2055 and 2048 for 2056 to 4103. Sectors 3000 to 3003
  // were written twice but are read once.
  EXPECT_EQ(disk.counts().sectorsRead, 1 + 8 + 2048u);
  EXPECT_EQ(disk.counts().commits, 1u);
}

struct BadDisk {
  const char* name;
  DiskFaults faults;
  const char* reason;
};
void PrintTo(const BadDisk& bad, std::ostream* out) { *out << bad.name; }

class WriteVerifierOnABadDisk : public testing::TestWithParam<BadDisk> {};

TEST_P(WriteVerifierOnABadDisk, FailsNamingTheAreaAndTheSector) {
  FakeDisk disk(kDiskSectors, GetParam().faults);
  WriteVerifier verifier(disk, Areas());
  WriteSome(verifier);
  const Status status = verifier.Verify();
  EXPECT_EQ(status.code, ExitCode::kVerifyFailed);
  EXPECT_EQ(status.reason, GetParam().reason);
}

// Sector 3002 lies in the rewritten stretch, and 2100 is the first area sector whose write is
// lost. Reads fail from 4000, yet the reason gives 2048, where the failing read began.
INSTANTIATE_TEST_SUITE_P(
    Disks, WriteVerifierOnABadDisk,
    testing::Values(
        BadDisk{"corrupting_the_mbr", DiskFaults::Corrupts(0), "写入校验失败：主引导记录（扇区 0）"},
        BadDisk{"corrupting_a_rewritten_sector", DiskFaults::Corrupts(3002), "写入校验失败：主引导区（扇区 3002）"},
        BadDisk{"dropping_writes", DiskFaults::DropsWritesFrom(2100), "写入校验失败：主引导区（扇区 2100）"},
        BadDisk{"failing_reads", DiskFaults::FailsReadsFrom(4000), "写入校验失败：主引导区（扇区 2048 起读不出来）"}),
    [](const testing::TestParamInfo<BadDisk>& info) { return std::string(info.param.name); });

// Sector 40001 is among those WriteSome writes, so the fault is real but lies in no area.
TEST(WriteVerifier, LooksNoFurtherThanItsAreas) {
  FakeDisk disk(kDiskSectors, DiskFaults::Corrupts(40001));
  WriteVerifier verifier(disk, Areas());
  WriteSome(verifier);
  EXPECT_TRUE(verifier.Verify().ok());
}

}  // namespace
