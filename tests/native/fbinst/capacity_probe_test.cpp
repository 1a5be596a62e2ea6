#include "fbinst/capacity_probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fake_disk.h"

namespace {

using fbinst::CapacityProbeSectors;
using fbinst::ExitCode;
using fbinst::ProbeCapacity;
using fbinst::Status;
using testing::HasSubstr;

constexpr std::uint64_t k512MiB = 1ull << 20;  // sectors

bool Has(const std::vector<std::uint64_t>& lbas, std::uint64_t lba) {
  return std::binary_search(lbas.begin(), lbas.end(), lba);
}

TEST(CapacityProbeSectors, CoverZeroEveryPowerOfTwoEachRegionAndTheEnd) {
  const std::uint64_t counts[] = {1, 2, 3, 1000, 8000000, k512MiB, k512MiB + 1, (1ull << 32) - 1, ~0ull};
  for (const std::uint64_t count : counts) {
    SCOPED_TRACE(count);
    const std::vector<std::uint64_t> lbas = CapacityProbeSectors(count);
    ASSERT_FALSE(lbas.empty());
    EXPECT_TRUE(std::is_sorted(lbas.begin(), lbas.end()));
    EXPECT_EQ(std::adjacent_find(lbas.begin(), lbas.end()), lbas.end());
    EXPECT_EQ(lbas.front(), 0u);
    EXPECT_EQ(lbas.back(), count - 1);
    for (std::uint64_t power = 1; power < count && power != 0; power <<= 1) {
      EXPECT_TRUE(Has(lbas, power)) << power;
    }
    // Each thirty-second of the disk holds a probe within its first sectors.
    for (std::uint64_t region = 0; region < 32; ++region) {
      const std::uint64_t start = count / 32 * region + count % 32 * region / 32;
      EXPECT_TRUE(Has(lbas, start)) << region;
    }
    EXPECT_LE(lbas.size(), 1 + 64 + 31 + 1u);
  }
}

TEST(CapacityProbe, AGoodDiskPassesUnchangedWithTheExpectedInputAndOutput) {
  // 512 MiB: LBA 0, the 20 powers of two below 2^20, the 26 region starts
  // (multiples of 2^15) that are not powers of two, and the last sector: 48
  // sectors, of which 0, 1 and 2 are read and written together: 46 calls in
  // each of the four passes (keep, pattern, read back, restore).
  FakeDisk disk(k512MiB);
  const Status status = ProbeCapacity(disk);
  EXPECT_TRUE(status.ok()) << status.reason;
  EXPECT_EQ(disk.counts().reads, 2 * 46u);
  EXPECT_EQ(disk.counts().writes, 2 * 46u);
  EXPECT_EQ(disk.counts().sectorsRead, 2 * 48u);
  EXPECT_EQ(disk.counts().sectorsWritten, 2 * 48u);
  EXPECT_EQ(disk.counts().commits, 2u);
  EXPECT_EQ(disk.FirstChangedSector(), std::nullopt);
}

struct FakeCase {
  const char* name;
  std::uint64_t sectorCount;
  DiskFaults faults;
  const char* looksReal;  // in the reason
};
void PrintTo(const FakeCase& fake, std::ostream* out) { *out << fake.name; }

class FakeCapacityDisk : public testing::TestWithParam<FakeCase> {};

TEST_P(FakeCapacityDisk, IsRefusedWithWhatLooksRealAndLeftAsItWas) {
  FakeDisk disk(GetParam().sectorCount, GetParam().faults);
  const Status status = ProbeCapacity(disk);
  EXPECT_EQ(status.code, ExitCode::kFakeCapacity);
  EXPECT_THAT(status.reason, HasSubstr("扩容盘"));
  EXPECT_THAT(status.reason, HasSubstr(std::string("只有前 ") + GetParam().looksReal + " 能"));
  EXPECT_EQ(disk.FirstChangedSector(), std::nullopt);
}

// The figures: 2^17 sectors are 64 MiB; the 8,000,000-sector disk wraps at
// 1,000,000 sectors (488.3 MiB), the start of its fifth region. Writes that
// vanish from 300,000 are first missed at the next probe, region start
// 10 x 2^15 (160 MiB); zeroes from 2^19 + 1 at region start 17 x 2^15
// (272 MiB). 64 GiB wrapping at 8 GiB.
INSTANTIATE_TEST_SUITE_P(
    Fakes, FakeCapacityDisk,
    testing::Values(FakeCase{"wraps_at_an_eighth", k512MiB, DiskFaults::WrapsAt(k512MiB / 8), "64 MB"},
                    FakeCase{"wraps_at_an_eighth_of_an_uneven_size", 8000000, DiskFaults::WrapsAt(1000000),
                             "488 MB"},
                    FakeCase{"64_GiB_that_holds_8", 1ull << 27, DiskFaults::WrapsAt(1ull << 24), "8.0 GB"},
                    FakeCase{"drops_writes", k512MiB, DiskFaults::DropsWritesFrom(300000), "160 MB"},
                    FakeCase{"reads_zeroes", k512MiB, DiskFaults::ReadsZeroesFrom((1ull << 19) + 1), "272 MB"}),
    [](const testing::TestParamInfo<FakeCase>& info) { return std::string(info.param.name); });

TEST(CapacityProbe, ADiskThatKeepsNothingIsRefusedWithoutASize) {
  FakeDisk disk(k512MiB, DiskFaults::DropsWritesFrom(0));
  const Status status = ProbeCapacity(disk);
  EXPECT_EQ(status.code, ExitCode::kFakeCapacity);
  EXPECT_THAT(status.reason, HasSubstr("读不回来"));
}

TEST(CapacityProbe, AnUnreadableSectorStopsItBeforeAnyWrite) {
  FakeDisk disk(k512MiB, DiskFaults::FailsReadsFrom(k512MiB / 2));
  EXPECT_EQ(ProbeCapacity(disk).code, ExitCode::kIoError);
  EXPECT_EQ(disk.counts().writes, 0u);
}

TEST(CapacityProbe, AFailedPatternWritePutsBackWhatWasWritten) {
  for (const std::uint64_t failing : {std::uint64_t{1}, std::uint64_t{20}, std::uint64_t{46}}) {
    SCOPED_TRACE(failing);
    FakeDisk disk(k512MiB, DiskFaults::FailsWriteCall(failing));
    const Status status = ProbeCapacity(disk);
    EXPECT_EQ(status.code, ExitCode::kIoError);
    EXPECT_EQ(disk.counts().writes, 2 * failing);
    EXPECT_EQ(disk.counts().commits, 1u);
    EXPECT_EQ(disk.FirstChangedSector(), std::nullopt);
  }
}

}  // namespace
