// Which disks the Windows backend offers, and which disk a device token names.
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

constexpr std::uint64_t kGiB = 1ull << 30;

// One kind of disk, built as disk 2 of the fake machine, with the outcome expected for it.
struct DiskKind {
  const char* what;
  STORAGE_BUS_TYPE bus;
  bool removableMedia;
  ExitCode refusal;  // kOk: the disk is offered
  // Changes the machine for the case once the disk and its volume exist. It is a plain function
  // pointer, so the lambdas below cannot capture anything.
  void (*adjust)(FakeDeviceCalls&, FakeDeviceCalls::Device& disk);
};

// For cases that bus and media type alone decide.
void AsIs(FakeDeviceCalls&, FakeDeviceCalls::Device&) {}

// GoogleTest finds this by argument type and prints the name of the case instead of its raw bytes.
void PrintTo(const DiskKind& kind, std::ostream* out) { *out << kind.what; }

class DiskKindTest : public testing::TestWithParam<DiskKind> {};

// Disk 0 holds Windows; the disk of the case is disk 2.
TEST_P(DiskKindTest, IsOfferedExactlyWhenItMayBeOpened) {
  const DiskKind& kind = GetParam();
  auto calls = std::make_shared<FakeDeviceCalls>();
  // Supplies disk 1, which stays on offer in every case and so shows that only disk 2 is affected.
  AddTypicalMachine(*calls, 8 * kGiB);
  FakeDeviceCalls::Device& disk = calls->AddDisk(2, 16 * kGiB, kind.bus);
  disk.removableMedia = kind.removableMedia;
  // The adjustments hang their aliases on this volume to make disk 2 the disk of Windows, of the
  // system partition or of the boot volume.
  calls->AddVolume("\\\\?\\Volume{2}", {2});
  kind.adjust(*calls, disk);
  WindowsDiskSystem system(calls);

  std::vector<int> listed;
  ASSERT_TRUE(system.ListDisks(listed).ok());
  // A refusal of either code, unknown or unsupported, keeps disk 2 off the list.
  const std::vector<int> expected =
      kind.refusal == ExitCode::kOk ? std::vector<int>{1, 2} : std::vector<int>{1};
  EXPECT_EQ(listed, expected);

  // Open must apply the same rule as the list, since a user can name a disk that was never listed,
  // and reading is refused just like writing.
  for (const bool forWriting : {false, true}) {
    std::unique_ptr<IDisk> opened;
    const Status status = system.Open("(hd2)", forWriting, opened);
    EXPECT_EQ(status.code, kind.refusal) << status.reason;
    // The caller gets a disk object exactly when the status is ok.
    EXPECT_EQ(opened != nullptr, status.ok());
    if (!status.ok()) {
      EXPECT_FALSE(status.reason.empty());
    }
  }
  // A refused disk is not even opened with access rights, let alone locked.
  if (kind.refusal != ExitCode::kOk) {
    // The log must stay empty through the listing and both attempts to open.
    EXPECT_THAT(calls->Log(), testing::IsEmpty());
  }
  // Each opened disk went out of scope with its round of the loop, so no handle may be left, not
  // even one used for a query.
  EXPECT_EQ(calls->OpenHandles(), 0u);
}

// USB, SD, MMC and IEEE 1394 are offered although their media do not count as removable. SCSI
// needs removable media, which separates a card in an internal reader from a fixed disk; SATA and
// NVMe are refused. The later cases start from a USB disk, which would be offered, and change one
// circumstance at a time.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DiskKindTest,
    testing::Values(
        DiskKind{"USB disk", BusTypeUsb, false, ExitCode::kOk, AsIs},
        DiskKind{"SD card", BusTypeSd, false, ExitCode::kOk, AsIs},
        DiskKind{"MMC card", BusTypeMmc, false, ExitCode::kOk, AsIs},
        DiskKind{"IEEE 1394 disk", BusType1394, false, ExitCode::kOk, AsIs},
        DiskKind{"card in an internal reader", BusTypeScsi, true, ExitCode::kOk, AsIs},
        DiskKind{"internal SATA disk", BusTypeSata, false, ExitCode::kUnknownDisk, AsIs},
        DiskKind{"internal NVMe disk", BusTypeNvme, false, ExitCode::kUnknownDisk, AsIs},
        DiskKind{"SCSI disk", BusTypeScsi, false, ExitCode::kUnknownDisk, AsIs},
        DiskKind{"USB disk that holds Windows", BusTypeUsb, false, ExitCode::kUnknownDisk,
                 [](FakeDeviceCalls& calls, FakeDeviceCalls::Device&) {
                   // Windows moves to D:, and D: leads to the volume on disk 2, so the drive
                   // letter of the Windows directory decides.
                   calls.AddAlias("\\\\.\\D:", "\\\\?\\Volume{2}");
                   calls.SetWindowsDirectory("D:\\WINDOWS");
                 }},
        DiskKind{"USB disk that holds the system partition, the boot loader's",
                 BusTypeUsb, false, ExitCode::kUnknownDisk,
                 [](FakeDeviceCalls& calls, FakeDeviceCalls::Device&) {
                   // The system partition is set below as a bare device name; it is reached under
                   // the GLOBALROOT prefix, and this alias leads from there to disk 2.
                   calls.AddAlias("\\\\?\\GLOBALROOT\\Device\\HarddiskVolume9",
                                  "\\\\?\\Volume{2}");
                   calls.SetSystemPartition("\\Device\\HarddiskVolume9");
                 }},
        DiskKind{"USB disk that holds the boot volume", BusTypeUsb, false,
                 ExitCode::kUnknownDisk,
                 [](FakeDeviceCalls& calls, FakeDeviceCalls::Device&) {
                   // Nothing but the alias is set here, so the backend has to look up this fixed
                   // name on its own.
                   calls.AddAlias("\\\\?\\GLOBALROOT\\Device\\BootDevice",
                                  "\\\\?\\Volume{2}");
                 }},
        DiskKind{"USB disk, the system partition named but not found", BusTypeUsb, false,
                 ExitCode::kOk,
                 [](FakeDeviceCalls& calls, FakeDeviceCalls::Device&) {
                   // The name has no alias, so it leads to no disk. That alone must not block the
                   // USB disk, unlike a Windows directory that cannot be traced.
                   calls.SetSystemPartition("\\Device\\HarddiskVolume9");
                 }},
        DiskKind{"card reader without a card", BusTypeUsb, true, ExitCode::kUnknownDisk,
                 [](FakeDeviceCalls&, FakeDeviceCalls::Device& disk) {
                   // The bus would let the reader pass; the missing medium is what refuses it.
                   disk.geometryError = ERROR_NO_MEDIA_IN_DRIVE;
                 }},
        DiskKind{"USB disk of 4096-byte sectors", BusTypeUsb, false, ExitCode::kUnsupportedDisk,
                 [](FakeDeviceCalls&, FakeDeviceCalls::Device& disk) { disk.sectorBytes = 4096; }},
        DiskKind{"disk that does not tell its bus", BusTypeUsb, false, ExitCode::kUnknownDisk,
                 [](FakeDeviceCalls&, FakeDeviceCalls::Device& disk) {
                   // The disk is on USB but does not answer the question about it. An unknown bus
                   // counts as a refusal.
                   disk.answersProperty = false;
                 }}));

// Windows on a volume over two disks: neither is offered.
TEST(WindowsDiskTest, EveryDiskOfTheWindowsVolumeIsKeptOut) {
  auto calls = std::make_shared<FakeDeviceCalls>();
  calls->AddDisk(0, 256 * kGiB, BusTypeSata);
  calls->AddDisk(1, 8 * kGiB, BusTypeUsb);
  calls->AddDisk(2, 8 * kGiB, BusTypeUsb);
  // The volume of C: lies on disks 0 and 1. Disk 1 is on USB and would be offered if only the
  // volume's first disk were kept out.
  calls->AddVolume("\\\\?\\Volume{c}", {0, 1});
  calls->AddAlias("\\\\.\\C:", "\\\\?\\Volume{c}");
  WindowsDiskSystem system(calls);

  std::vector<int> listed;
  ASSERT_TRUE(system.ListDisks(listed).ok());
  EXPECT_EQ(listed, std::vector<int>{2});
  std::unique_ptr<IDisk> disk;
  // Naming the disk directly must not get around the list.
  EXPECT_EQ(system.Open("(hd1)", true, disk).code, ExitCode::kUnknownDisk);
}

// Where the disk of Windows cannot be told, no disk is safe to offer.
TEST(WindowsDiskTest, NothingIsOfferedWhenTheDiskOfWindowsIsUnknown) {
  // An empty directory, a network share without a drive letter, and a drive that is not set up
  // here: none of them leads to a disk.
  for (const char* directory : {"", "\\\\server\\share\\Windows", "X:\\Windows"}) {
    auto calls = std::make_shared<FakeDeviceCalls>();
    AddTypicalMachine(*calls, 8 * kGiB);
    calls->SetWindowsDirectory(directory);
    WindowsDiskSystem system(calls);

    // The 7 is left over on purpose: a failed listing must empty the vector, so that a caller
    // cannot go on with old entries.
    std::vector<int> listed{7};
    const Status listing = system.ListDisks(listed);
    EXPECT_EQ(listing.code, ExitCode::kUnknownDisk) << directory;
    EXPECT_FALSE(listing.reason.empty());
    EXPECT_THAT(listed, testing::IsEmpty());
    std::unique_ptr<IDisk> disk;
    // Disk 1 is offered on the same machine when the Windows directory is known; here it is
    // refused even for reading.
    EXPECT_EQ(system.Open("(hd1)", false, disk).code, ExitCode::kUnknownDisk) << directory;
  }
}

// A device token as a user types it, with the expected outcome.
struct TokenCase {
  const char* token;
  ExitCode outcome;
  std::uint64_t sectors;  // of the disk it names, when opened
};

// The quotes keep the empty token visible in the test's output.
void PrintTo(const TokenCase& token, std::ostream* out) { *out << '"' << token.token << '"'; }

class DeviceTokenTest : public testing::TestWithParam<TokenCase> {};

// Disk 1 of 1 GiB with E:, disk 2 of 2 GiB with W: (whose extents are not
// answered, as under Wine), S: over both, a CD drive R:.
TEST_P(DeviceTokenTest, NamesItsDisk) {
  auto calls = std::make_shared<FakeDeviceCalls>();
  AddTypicalMachine(*calls, kGiB);
  calls->AddDisk(2, 2 * kGiB, BusTypeUsb);
  // With no extents to go by, W: has to be traced to disk 2 in another way.
  calls->AddVolume("\\\\.\\W:", {2}).extentDisks.clear();
  calls->AddVolume("\\\\.\\S:", {1, 2});
  FakeDeviceCalls::Device& cd = calls->AddVolume("\\\\.\\R:", {}, false);
  // Windows numbers devices separately for each type, so CD drive 0 is not disk 0. The number
  // means a disk only together with the device type.
  cd.deviceType = FILE_DEVICE_CD_ROM;
  cd.number = 0;
  WindowsDiskSystem system(calls);

  const TokenCase& token = GetParam();
  std::unique_ptr<IDisk> disk;
  const Status status = system.Open(token.token, false, disk);
  // ASSERT, because disk is dereferenced below and stays null if an expected success turns into a
  // refusal.
  ASSERT_EQ(status.code, token.outcome) << status.reason;
  if (status.ok()) {
    // The two sticks differ in size, so the count shows which one was opened: 2,097,152 sectors
    // for disk 1 and 4,194,304 for disk 2.
    EXPECT_EQ(disk->SectorCount(), token.sectors);
  } else {
    EXPECT_FALSE(status.reason.empty());
  }
}

// Drive letters work in either case. S: lies on two disks and is unsupported, not unknown. C: and
// (hd0) lead to the disk of Windows and are answered like a disk that does not exist. The rest
// name a number without a disk or are malformed, down to the empty token.
INSTANTIATE_TEST_SUITE_P(
    Tokens, DeviceTokenTest,
    testing::Values(TokenCase{"(hd1)", ExitCode::kOk, kGiB / 512},
                    TokenCase{"(hd2)", ExitCode::kOk, 2 * kGiB / 512},
                    TokenCase{"E:", ExitCode::kOk, kGiB / 512},
                    TokenCase{"e:", ExitCode::kOk, kGiB / 512},
                    TokenCase{"W:", ExitCode::kOk, 2 * kGiB / 512},
                    TokenCase{"S:", ExitCode::kUnsupportedDisk, 0},
                    TokenCase{"R:", ExitCode::kUnknownDisk, 0},
                    TokenCase{"Q:", ExitCode::kUnknownDisk, 0},
                    TokenCase{"C:", ExitCode::kUnknownDisk, 0},
                    TokenCase{"(hd0)", ExitCode::kUnknownDisk, 0},
                    TokenCase{"(hd7)", ExitCode::kUnknownDisk, 0},
                    TokenCase{"(hd64)", ExitCode::kUnknownDisk, 0},
                    TokenCase{"(hd)", ExitCode::kUnknownDisk, 0},
                    TokenCase{"(hdx)", ExitCode::kUnknownDisk, 0},
                    TokenCase{"hd1", ExitCode::kUnknownDisk, 0},
                    TokenCase{"EE:", ExitCode::kUnknownDisk, 0},
                    TokenCase{"1:", ExitCode::kUnknownDisk, 0},
                    TokenCase{"", ExitCode::kUnknownDisk, 0}));

}  // namespace
