// The backend on a real raw device: drive K: of this Wine prefix is a loop
// device over a sparse image of its own (made by with-loop-device.sh, which
// names the image in LOOP_DISK_IMAGE). Opening, locking, dismounting,
// writing, flushing and reading run through the system's own calls; what
// Wine does not answer on the device comes from the fake. The tool itself,
// with nothing but the system's answers, must refuse the device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <numeric>

#include "fbinst/windows/windows_disk_system.h"
#include "tests/win32/fbinst/loop_device_calls.h"

namespace {

using fbinst::IDisk;
using fbinst::Status;
using fbinst::WindowsDiskSystem;
using testing::Contains;

const char kDevice[] = "\\\\.\\K:";

std::string ImagePath() {
  const char* image = std::getenv("LOOP_DISK_IMAGE");
  return image ? image : "";
}

std::uint64_t ImageBytes(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  LARGE_INTEGER size = {};
  if (file == INVALID_HANDLE_VALUE) return 0;
  GetFileSizeEx(file, &size);
  CloseHandle(file);
  return static_cast<std::uint64_t>(size.QuadPart);
}

// The image's bytes as a plain file shows them, past the raw device's path.
std::vector<unsigned char> ImageBytesAt(const std::string& path, std::uint64_t offset,
                                        std::size_t bytes) {
  std::vector<unsigned char> content(bytes);
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  LARGE_INTEGER at = {};
  at.QuadPart = static_cast<LONGLONG>(offset);
  DWORD done = 0;
  const bool read = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
                    ReadFile(file, content.data(), static_cast<DWORD>(bytes), &done, nullptr) &&
                    done == bytes;
  CloseHandle(file);
  return read ? content : std::vector<unsigned char>();
}

// Runs the tool as a copy of its own in the temp directory (where it leaves
// its reason file) on the system's disks, and returns its exit code.
DWORD RunTool(const std::string& arguments) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string tool = std::string(temp) + "fbinst.exe";
  if (!CopyFileA(TOOL_EXE, tool.c_str(), FALSE)) return STILL_ACTIVE;
  // A job of its own: no earlier failure stops it.
  DeleteFileA((std::string(temp) + "fbinst.err").c_str());
  SetEnvironmentVariableA("FBINST_DISKS", nullptr);
  std::string line = "\"" + tool + "\" " + arguments;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  DWORD exitCode = STILL_ACTIVE;
  if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
      GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  return exitCode;
}

// A pattern in which every sector differs, so that a sector written to the
// wrong place shows.
std::vector<unsigned char> Pattern(std::size_t sectors, unsigned seed) {
  std::vector<unsigned char> bytes(sectors * 512);
  std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(seed));
  for (std::size_t sector = 0; sector < sectors; ++sector) {
    bytes[sector * 512] = static_cast<unsigned char>(sector);
    bytes[sector * 512 + 1] = static_cast<unsigned char>(sector >> 8);
    bytes[sector * 512 + 2] = static_cast<unsigned char>(seed);
  }
  return bytes;
}

class LoopDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    m_image = ImagePath();
    ASSERT_FALSE(m_image.empty()) << "LOOP_DISK_IMAGE is not set: run by with-loop-device.sh";
    m_bytes = ImageBytes(m_image);
    ASSERT_GT(m_bytes, 4ull << 30) << "the image must reach past 4 GiB";
    m_fake.AddDisk(0, 256ull << 30, BusTypeSata);
    m_fake.AddVolume("\\\\.\\C:", {0}, false);
    m_fake.AddDisk(1, m_bytes, BusTypeUsb);
    // As Wine: the volume tells its disk by number only.
    m_fake.AddVolume(kDevice, {1}).extentDisks.clear();
  }

  std::string m_image;
  std::uint64_t m_bytes = 0;
  FakeDeviceCalls m_fake;
  std::shared_ptr<LoopDeviceCalls> m_calls = std::make_shared<LoopDeviceCalls>(kDevice, m_fake);
  WindowsDiskSystem m_system{m_calls};
};

TEST_F(LoopDeviceTest, WritesThroughLockedVolumesReachTheDeviceAndReadBack) {
  std::vector<int> listed;
  ASSERT_TRUE(m_system.ListDisks(listed).ok());
  EXPECT_EQ(listed, std::vector<int>{1});

  std::unique_ptr<IDisk> disk;
  const Status opened = m_system.Open("K:", true, disk);
  ASSERT_TRUE(opened.ok()) << opened.reason;
  ASSERT_EQ(disk->SectorCount(), m_bytes / 512);
  EXPECT_THAT(m_calls->SystemAnswers(), Contains(std::string("number ") + kDevice + " 0"));
  EXPECT_THAT(m_calls->SystemAnswers(), Contains(std::string("lock ") + kDevice + " 0"));
  EXPECT_THAT(m_calls->SystemAnswers(), Contains(std::string("dismount ") + kDevice + " 0"));

  // Across a mebibyte boundary from a buffer off any alignment, and one
  // piece past 4 GiB, where the offset's high half counts.
  struct Range {
    std::uint64_t lba;
    std::vector<unsigned char> data;
  };
  const std::vector<Range> ranges = {{2047, Pattern(6149, 1)},
                                     {m_bytes / 512 - 2048 - 3, Pattern(2048, 2)}};
  for (const Range& range : ranges) {
    std::vector<unsigned char> unaligned(range.data.size() + 1);
    std::copy(range.data.begin(), range.data.end(), unaligned.begin() + 1);
    const Status written = disk->Write(range.lba, range.data.size() / 512, unaligned.data() + 1);
    ASSERT_TRUE(written.ok()) << written.reason;
  }
  const Status committed = disk->Commit();
  ASSERT_TRUE(committed.ok()) << committed.reason;
  EXPECT_THAT(m_calls->SystemAnswers(), Contains(std::string("flush \\\\.\\PhysicalDrive1 0")));

  for (const Range& range : ranges) {
    std::vector<unsigned char> back(range.data.size() + 3);
    ASSERT_TRUE(disk->Read(range.lba, range.data.size() / 512, back.data() + 3).ok());
    EXPECT_TRUE(std::equal(range.data.begin(), range.data.end(), back.begin() + 3))
        << "read back at " << range.lba;
  }
  disk.reset();

  for (const Range& range : ranges)
    EXPECT_TRUE(ImageBytesAt(m_image, range.lba * 512, range.data.size()) == range.data)
        << "image at " << range.lba;
  // Nothing strayed into the sectors around the first range.
  EXPECT_TRUE(ImageBytesAt(m_image, 2046 * 512, 512) == std::vector<unsigned char>(512));
  EXPECT_TRUE(ImageBytesAt(m_image, (2047 + 6149) * 512, 512) == std::vector<unsigned char>(512));

  // The same disk by its number, for reading, after the locks are gone.
  ASSERT_TRUE(m_system.Open("(hd1)", false, disk).ok());
  std::vector<unsigned char> first(512);
  ASSERT_TRUE(disk->Read(2047, 1, first.data()).ok());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), ranges[0].data.begin()));
}

// Wine tells no bus of the device, so nothing says it is a removable disk.
TEST_F(LoopDeviceTest, TheToolAloneRefusesADeviceItCannotTellForRemovable) {
  const std::vector<unsigned char> start = ImageBytesAt(m_image, 0, 8 << 20);
  const std::vector<unsigned char> end = ImageBytesAt(m_image, m_bytes - (1 << 20), 1 << 20);
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(RunTool("K: format --raw --force"),
            static_cast<DWORD>(fbinst::ExitCode::kUnknownDisk));
  EXPECT_TRUE(ImageBytesAt(m_image, 0, 8 << 20) == start);
  EXPECT_TRUE(ImageBytesAt(m_image, m_bytes - (1 << 20), 1 << 20) == end);
}

}  // namespace
