// Opening a disk: the volumes it locks and dismounts, and every refusal
// that comes before the first write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "fbinst/windows/windows_disk_system.h"
#include "tests/win32/fbinst/fake_device_calls.h"

namespace {

using fbinst::ExitCode;
using fbinst::IDisk;
using fbinst::Status;
using fbinst::WindowsDiskSystem;
using testing::ElementsAre;

// The suffix matters: 4 << 30 is 2^32, which does not fit into a 32-bit int.
constexpr std::uint64_t kStickBytes = 4ull << 30;
// The path of disk 1, which the tests open as "(hd1)" or "E:".
const char kStick[] = "\\\\.\\PhysicalDrive1";
// The stick's volume on the typical machine; kSecond is added by StickWithTwoVolumes.
const char kFirst[] = "\\\\?\\Volume{e}";
const char kSecond[] = "\\\\?\\Volume{f}";

// The typical machine, with a second volume on the stick.
std::shared_ptr<FakeDeviceCalls> StickWithTwoVolumes() {
  auto calls = std::make_shared<FakeDeviceCalls>();
  AddTypicalMachine(*calls, kStickBytes);
  calls->AddVolume(kSecond, {1});
  return calls;
}

// Volume c is checked along with the stick's own volumes, so a lock on a volume of another disk
// would show up too.
void ExpectAllMountedAndUnlocked(FakeDeviceCalls& calls) {
  for (const char* path : {"\\\\?\\Volume{c}", kFirst, kSecond}) {
    EXPECT_TRUE(calls.At(path).mounted) << path;
    EXPECT_FALSE(calls.At(path).locked) << path;
  }
}

TEST(DiskOpenTest, WritingLocksAndDismountsEveryVolumeOfTheDiskUntilTheDiskIsClosed) {
  auto calls = StickWithTwoVolumes();
  WindowsDiskSystem system(calls);
  std::unique_ptr<IDisk> disk;
  // The token names the first volume only, yet the whole disk is opened, so the second volume has
  // to be locked as well.
  ASSERT_TRUE(system.Open("E:", true, disk).ok());

  // The disk is opened first; then each volume is opened, locked and dismounted before the next
  // one's turn. ElementsAre also rules out any further call.
  EXPECT_THAT(calls->Log(),
              ElementsAre(std::string("open rw ") + kStick, std::string("open rw ") + kFirst,
                          std::string("lock ") + kFirst, std::string("dismount ") + kFirst,
                          std::string("open rw ") + kSecond, std::string("lock ") + kSecond,
                          std::string("dismount ") + kSecond));
  // The fake refuses a write under a mounted, unlocked volume, as Windows does.
  const std::vector<unsigned char> sector(512, 0x5A);
  EXPECT_TRUE(disk->Write(2048, 1, sector.data()).ok());
  // The locks must last beyond the write, as long as the disk object lives.
  EXPECT_TRUE(calls->At(kFirst).locked);
  EXPECT_TRUE(calls->At(kSecond).locked);

  // The disk's handle closes before those of the volumes, so no volume is released while the disk
  // can still be written.
  disk.reset();
  EXPECT_THAT(calls->LogOf("close "),
              ElementsAre(std::string("close ") + kStick, std::string("close ") + kFirst,
                          std::string("close ") + kSecond));
  EXPECT_EQ(calls->OpenHandles(), 0u);
  ExpectAllMountedAndUnlocked(*calls);
}

TEST(DiskOpenTest, ReadingLeavesTheVolumesMounted) {
  auto calls = StickWithTwoVolumes();
  WindowsDiskSystem system(calls);
  std::unique_ptr<IDisk> disk;
  ASSERT_TRUE(system.Open("(hd1)", false, disk).ok());
  // The disk is opened for reading only, and no volume is opened at all.
  EXPECT_THAT(calls->Log(), ElementsAre(std::string("open r ") + kStick));
  std::vector<unsigned char> sector(512);
  EXPECT_TRUE(disk->Read(0, 1, sector.data()).ok());
  ExpectAllMountedAndUnlocked(*calls);
}

TEST(DiskOpenTest, AVolumeBusyForAMomentIsLockedOnARetry) {
  auto calls = StickWithTwoVolumes();
  // The first three tries to lock fail and the fourth succeeds, which gives the four log entries
  // expected below.
  calls->At(kSecond).busyLocks = 3;
  WindowsDiskSystem system(calls);
  std::unique_ptr<IDisk> disk;
  const Status status = system.Open("(hd1)", true, disk);
  ASSERT_TRUE(status.ok()) << status.reason;
  EXPECT_EQ(calls->LogOf(std::string("lock ") + kSecond).size(), 4u);
  EXPECT_TRUE(calls->At(kSecond).locked);
  // Between the tries the backend has to pause, not repeat them at once.
  EXPECT_GT(calls->SleptMilliseconds(), 0u);
}

// One reason why opening for writing fails, with the code and the word expected for it.
struct Refusal {
  const char* what;
  ExitCode code;
  const char* reasonPart;  // a word the user must read in the reason
  void (*arrange)(FakeDeviceCalls&);
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.what; }

class RefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, ComesBeforeAnyWriteAndLeavesEveryVolumeAsItWas) {
  auto calls = StickWithTwoVolumes();
  // Runs after both volumes exist, since the cases change them by path.
  GetParam().arrange(*calls);
  WindowsDiskSystem system(calls);
  std::unique_ptr<IDisk> disk;
  const Status status = system.Open("(hd1)", true, disk);

  EXPECT_EQ(status.code, GetParam().code) << status.reason;
  EXPECT_THAT(status.reason, testing::HasSubstr(GetParam().reasonPart));
  // A refusal must not hand out a half-opened disk.
  EXPECT_EQ(disk, nullptr);
  EXPECT_THAT(calls->LogOf("write "), testing::IsEmpty());
  // When the second volume is the obstacle, the disk is already open and the first volume locked
  // and dismounted. All of that has to be undone before Open returns.
  EXPECT_EQ(calls->OpenHandles(), 0u);
  ExpectAllMountedAndUnlocked(*calls);
}

// Missing rights give the same code and word whether the disk or one of its volumes refuses. A
// disk held by another program is likewise reported like a volume in use.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    testing::Values(
        Refusal{"not run as administrator", ExitCode::kAccessDenied, "管理员",
                [](FakeDeviceCalls& calls) { calls.At(kStick).openError = ERROR_ACCESS_DENIED; }},
        Refusal{"a volume not opened for an ordinary user", ExitCode::kAccessDenied, "管理员",
                [](FakeDeviceCalls& calls) {
                  // The disk itself opens here; only the second volume is denied.
                  calls.At(kSecond).openError = ERROR_ACCESS_DENIED;
                }},
        Refusal{"write-protected medium", ExitCode::kReadOnly, "写保护",
                [](FakeDeviceCalls& calls) {
                  calls.At(kStick).writableError = ERROR_WRITE_PROTECT;
                }},
        Refusal{"a volume that stays in use", ExitCode::kDiskInUse, "使用",
                [](FakeDeviceCalls& calls) { calls.At(kSecond).busyLocks = -1; }},
        Refusal{"a disk another program holds", ExitCode::kDiskInUse, "使用",
                [](FakeDeviceCalls& calls) {
                  calls.At(kStick).openError = ERROR_SHARING_VIOLATION;
                }}));

TEST(DiskOpenTest, AVolumeInUseIsGivenAFewSecondsBeforeTheRefusal) {
  auto calls = StickWithTwoVolumes();
  // A count of -1 never runs out, so the lock fails on every try and the backend has to give up by
  // itself.
  calls->At(kFirst).busyLocks = -1;
  WindowsDiskSystem system(calls);
  std::unique_ptr<IDisk> disk;
  ASSERT_EQ(system.Open("(hd1)", true, disk).code, ExitCode::kDiskInUse);
  // The total pause must lie between 3 and 10 seconds: time for a brief use to end, but not an
  // endless wait for the user.
  EXPECT_GE(calls->SleptMilliseconds(), 3000u);
  EXPECT_LE(calls->SleptMilliseconds(), 10000u);
  // The second volume is never dismounted for a disk that is refused.
  EXPECT_THAT(calls->LogOf(std::string("dismount ")), testing::IsEmpty());
}

TEST(DiskOpenTest, TheSizeIsTheDiskLengthOrElseTheGeometrySize) {
  struct Case {
    bool answersLength;
    std::uint64_t sectors;
  };
  // The two sizes differ by 11,000 sectors, so the count tells which source was used: 7,800,000
  // when the length is answered, 7,811,000 from the geometry otherwise.
  for (const Case& size : {Case{true, 7'800'000}, Case{false, 7'811'000}}) {
    auto calls = std::make_shared<FakeDeviceCalls>();
    // The size of 0 is only a start; both sizes are set by hand below.
    AddTypicalMachine(*calls, 0);
    FakeDeviceCalls::Device& stick = calls->At(kStick);
    // The product is 3,993,600,000, too large for a 32-bit int, hence the ull.
    stick.lengthBytes = 7'800'000ull * 512;
    stick.geometryBytes = 7'811'000ull * 512;
    stick.answersLength = size.answersLength;
    WindowsDiskSystem system(calls);
    std::unique_ptr<IDisk> disk;
    ASSERT_TRUE(system.Open("(hd1)", false, disk).ok());
    EXPECT_EQ(disk->SectorCount(), size.sectors);
  }
}

}  // namespace
