// Reads, writes and the commit of an opened disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>

#include "fbinst/windows/aligned_buffer.h"
#include "fbinst/windows/windows_disk_system.h"
#include "tests/win32/fbinst/fake_device_calls.h"

namespace {

using fbinst::AlignedBuffer;
using fbinst::ExitCode;
using fbinst::IDisk;
using fbinst::Status;
using fbinst::WindowsDiskSystem;

// 64 MiB makes 131072 sectors of 512 bytes, so the last valid sector number is 131071.
constexpr std::uint64_t kStickBytes = 64ull << 20;
constexpr std::uint64_t kStickSectors = kStickBytes / 512;
const char kStick[] = "\\\\.\\PhysicalDrive1";

// Each test gets its own fake machine with disk 1 already opened for writing. Lines logged while
// opening are in the log too, so tests look for particular lines or at the log's end.
class OpenedStick : public testing::Test {
 protected:
  void SetUp() override {
    AddTypicalMachine(*m_calls, kStickBytes);
    ASSERT_TRUE(m_system.Open("(hd1)", true, m_disk).ok());
  }
  FakeDeviceCalls::Device& Stick() { return m_calls->At(kStick); }

  // Must stay declared before m_system, whose initializer uses it. Destruction runs in reverse, so
  // m_disk goes first, while the system and the fake still exist.
  std::shared_ptr<FakeDeviceCalls> m_calls = std::make_shared<FakeDeviceCalls>();
  WindowsDiskSystem m_system{m_calls};
  std::unique_ptr<IDisk> m_disk;
};

// A buffer whose data starts the given number of bytes past a page.
class PlacedBuffer {
 public:
  // The extra 4096 bytes make room for the shift, so pastPage may be at most 4096.
  PlacedBuffer(std::size_t bytes, std::size_t pastPage) : m_buffer(bytes + 4096, 4096) {
    m_data = m_buffer.data() + pastPage;
  }
  unsigned char* data() const { return m_data; }

 private:
  AlignedBuffer m_buffer;
  unsigned char* m_data;
};

struct Placement {
  std::size_t pastPage;
  std::size_t sectors;
};

// GoogleTest finds this by its name and argument types and prints a failing parameter as words
// instead of raw bytes.
void PrintTo(const Placement& placement, std::ostream* out) {
  *out << placement.sectors << " sectors at page + " << placement.pastPage;
}

class TransferTest : public OpenedStick, public testing::WithParamInterface<Placement> {};

// The fake takes only sector-aligned buffers, as a handle without
// buffering does: an unaligned caller's data must be staged.
TEST_P(TransferTest, WhatIsWrittenIsOnTheDiskAndReadsBackInPiecesOfOneMebibyte) {
  const Placement placement = GetParam();
  const std::size_t bytes = placement.sectors * 512;
  // One sector short of the disk's 1 MiB mark, so that pieces have to be counted from the
  // transfer's start: the first long piece is 2048 sectors at 2047, not one sector up to the mark.
  constexpr std::uint64_t kLba = 2047;
  PlacedBuffer written(bytes, placement.pastPage);
  std::iota(written.data(), written.data() + bytes, static_cast<unsigned char>(7));
  // The byte run repeats every 256 bytes and would make all sectors alike. Putting the low byte of
  // the sector's index first tells neighbours apart: sector 1 starts with 1, sector 2 with 2.
  for (std::size_t i = 0; i < bytes; i += 512) written.data()[i] = static_cast<unsigned char>(i >> 9);

  const Status writing = m_disk->Write(kLba, placement.sectors, written.data());
  ASSERT_TRUE(writing.ok()) << writing.reason;
  const std::vector<unsigned char> expected(written.data(), written.data() + bytes);
  EXPECT_TRUE(m_calls->Content(kStick, kLba, placement.sectors) == expected);

  PlacedBuffer read(bytes, placement.pastPage);
  const Status reading = m_disk->Read(kLba, placement.sectors, read.data());
  ASSERT_TRUE(reading.ok()) << reading.reason;
  EXPECT_TRUE(std::vector<unsigned char>(read.data(), read.data() + bytes) == expected);

  // Rounds up to whole pieces: 2048 sectors are exactly 1 MiB and give 1, 2049 give 2, and 6145 (3
  // MiB and one sector) give 4.
  const std::size_t pieces = (bytes + (1 << 20) - 1) >> 20;
  EXPECT_EQ(m_calls->LogOf("write ").size(), pieces);
  EXPECT_EQ(m_calls->LogOf("read ").size(), pieces);
  EXPECT_EQ(m_calls->LogOf("write ").front(),
            std::string("write ") + kStick + " 2047 " +
                std::to_string(std::min<std::size_t>(placement.sectors, 2048)));
}

// Offsets 1 and 3 break sector alignment, while 512 leaves the page but still lies on a sector
// boundary. The lengths cover one sector, one full piece, and full pieces with a single sector
// left over.
INSTANTIATE_TEST_SUITE_P(Placements, TransferTest,
                         testing::Values(Placement{0, 1}, Placement{0, 6145}, Placement{1, 1},
                                         Placement{1, 6145}, Placement{512, 2048},
                                         Placement{3, 2049}));

TEST_F(OpenedStick, ATransferPastTheEndIsRefusedWithoutADeviceCall) {
  std::vector<unsigned char> buffer(2 * 512);
  // The first start lies just past the end, and the second has one of its two sectors on the disk.
  // For the third, lba + 2 wraps around to 0, so a range check that merely adds the two would let
  // it through.
  for (const std::uint64_t lba : {kStickSectors, kStickSectors - 1, UINT64_MAX - 1}) {
    EXPECT_EQ(m_disk->Write(lba, 2, buffer.data()).code, ExitCode::kIoError) << lba;
    EXPECT_EQ(m_disk->Read(lba, 2, buffer.data()).code, ExitCode::kIoError) << lba;
  }
  EXPECT_THAT(m_calls->LogOf("write "), testing::IsEmpty());
  EXPECT_THAT(m_calls->LogOf("read "), testing::IsEmpty());
  // Sectors 131070 and 131071 are the last two, so a transfer that ends exactly at the end has to
  // pass.
  EXPECT_TRUE(m_disk->Write(kStickSectors - 2, 2, buffer.data()).ok());
}

struct WriteFault {
  const char* what;
  DWORD error;
  ExitCode code;
};

void PrintTo(const WriteFault& fault, std::ostream* out) { *out << fault.what; }

class WriteFaultTest : public OpenedStick, public testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFaultTest, StopsTheWriteWithItsOutcome) {
  // 2.5 MiB: the fake fails a write whose end lies beyond this offset. The second piece ends at 2
  // MiB and passes, the third ends at 3 MiB and fails, and a fourth would remain.
  Stick().failWritesFrom = 5ull << 19;  // in the third piece
  Stick().writeError = GetParam().error;
  const std::vector<unsigned char> data(4 << 20, 0xA5);
  const Status status = m_disk->Write(0, data.size() / 512, data.data());
  EXPECT_EQ(status.code, GetParam().code);
  EXPECT_FALSE(status.reason.empty());
  // The pieces after the failing one are not tried.
  EXPECT_EQ(m_calls->LogOf("write ").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaultTest,
    testing::Values(WriteFault{"write protection", ERROR_WRITE_PROTECT, ExitCode::kReadOnly},
                    WriteFault{"a failing device", ERROR_CRC, ExitCode::kIoError},
                    WriteFault{"a disk pulled out", ERROR_DEVICE_NOT_CONNECTED,
                               ExitCode::kIoError}));

TEST_F(OpenedStick, AMediumThatEndsEarlyFailsTheTransfer) {
  // The disk still reports 64 MiB, so a transfer at 31 MiB passes the range check. Its first piece
  // fits; the second starts at the medium's end, where the fake returns success with 0 bytes done.
  // Only the byte count reveals the failure.
  Stick().mediumBytes = 32ull << 20;
  const std::vector<unsigned char> data(2 << 20, 0x3C);
  EXPECT_EQ(m_disk->Write((31ull << 20) / 512, data.size() / 512, data.data()).code,
            ExitCode::kIoError);
  std::vector<unsigned char> back(data.size());
  EXPECT_EQ(m_disk->Read((31ull << 20) / 512, back.size() / 512, back.data()).code,
            ExitCode::kIoError);
}

TEST_F(OpenedStick, CommitFlushesAfterTheLastWrite) {
  const std::vector<unsigned char> sector(512, 1);
  ASSERT_TRUE(m_disk->Write(0, 1, sector.data()).ok());
  ASSERT_TRUE(m_disk->Commit().ok());
  const std::vector<std::string>& log = m_calls->Log();
  // Keeps the indexes below from wrapping around when the log is too short.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], std::string("write ") + kStick + " 0 1");
  EXPECT_EQ(log[log.size() - 1], std::string("flush ") + kStick);
}

// The capacity probe commits while the MBR holds its pattern and again once
// the old table is back: Windows may read the table only at the end.
TEST_F(OpenedStick, WindowsReadsTheTableOnceWhenTheDiskIsClosedBeforeItsVolumesAreLetGo) {
  const std::vector<unsigned char> sector(512, 1);
  for (int commit = 0; commit < 3; ++commit) {
    ASSERT_TRUE(m_disk->Write(0, 1, sector.data()).ok());
    ASSERT_TRUE(m_disk->Commit().ok());
  }
  EXPECT_THAT(m_calls->LogOf("update "), testing::IsEmpty());
  // Destroying the disk is what triggers the update; the three commits before it must not have
  // logged one.
  m_disk.reset();
  const std::vector<std::string>& log = m_calls->Log();
  const auto update = std::find(log.begin(), log.end(), std::string("update ") + kStick);
  ASSERT_NE(update, log.end());
  EXPECT_EQ(std::count(log.begin(), log.end(), *update), 1);
  // The search starts at the update, so a close of the same path logged earlier does not count.
  const auto closed = std::find(update, log.end(), std::string("close ") + kStick);
  EXPECT_NE(closed, log.end()) << "the update comes before the disk's handle is closed";
}

TEST_F(OpenedStick, CommitOutcomes) {
  struct Case {
    DWORD flushError;
    ExitCode code;
  };
  // The same disk takes all cases without a write in between, so every Commit has to flush anew
  // and report that flush's result, not an earlier one.
  for (const Case& commit : {Case{ERROR_SUCCESS, ExitCode::kOk},
                             Case{ERROR_CRC, ExitCode::kIoError},
                             Case{ERROR_WRITE_PROTECT, ExitCode::kReadOnly}}) {
    Stick().flushError = commit.flushError;
    EXPECT_EQ(m_disk->Commit().code, commit.code) << commit.flushError;
  }
}

TEST(ReadOnlyDiskTest, CommitOfADiskOpenedForReadingTouchesNothing) {
  auto calls = std::make_shared<FakeDeviceCalls>();
  AddTypicalMachine(*calls, kStickBytes);
  WindowsDiskSystem system(calls);
  std::unique_ptr<IDisk> disk;
  ASSERT_TRUE(system.Open("(hd1)", false, disk).ok());
  EXPECT_TRUE(disk->Commit().ok());
  // The fake refuses to flush a handle without write access before it logs anything, so the log
  // alone would not show such an attempt; the result checked above matters as well.
  EXPECT_THAT(calls->LogOf("flush "), testing::IsEmpty());
  EXPECT_THAT(calls->LogOf("update "), testing::IsEmpty());
}

}  // namespace
