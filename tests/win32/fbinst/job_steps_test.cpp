// A make's three steps as its script runs them, one after the other
// whatever each ends with, through the tool on the Windows backend (the
// fake's disks): once one step is refused, the later ones write nothing.
// The steps share their reason file, which lies beside this executable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "fbinst/tool.h"
#include "fbinst/windows/windows_disk_system.h"
#include "tests/win32/fbinst/fake_device_calls.h"

namespace {

const char kStick[] = "\\\\.\\PhysicalDrive1";
const std::vector<std::string> kFormat = {"E:",      "format", "--extended", "105m",
                                          "--force", "--fat32", "--align",   "--primary", "8m"};

std::string ReasonFilePath() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string file(path, length);
  return file.substr(0, file.find_last_of('\\') + 1) + "fbinst.err";
}

std::string FirstLineOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

// Another program keeps the stick's volume in use while format tries to lock
// it and lets go right after: load and pack would lock it, and write.
TEST(JobStepsTest, AVolumeInUseDuringFormatStopsTheWholeMake) {
  DeleteFileA(ReasonFilePath().c_str());
  auto calls = std::make_shared<FakeDeviceCalls>();
  AddTypicalMachine(*calls, 256ull << 20);
  fbinst::WindowsDiskSystem disks(calls);
  ASSERT_EQ(fbinst::RunTool(kFormat, disks), 0) << "a stick that carries our layout";
  // The MBR, the layout record, the bookkeeping and the start of the primary area.
  const std::vector<unsigned char> before = calls->Content(kStick, 0, 4096);
  const std::size_t writes = calls->LogOf("write ").size();

  calls->At("\\\\?\\Volume{e}").busyLocks = 20;  // every one of format's tries
  EXPECT_EQ(fbinst::RunTool(kFormat, disks), static_cast<int>(fbinst::ExitCode::kDiskInUse));
  EXPECT_EQ(fbinst::RunTool({"E:", "load", ARCHIVE_INPUT}, disks),
            static_cast<int>(fbinst::ExitCode::kEarlierStepFailed));
  EXPECT_EQ(fbinst::RunTool({"E:", "pack"}, disks),
            static_cast<int>(fbinst::ExitCode::kEarlierStepFailed));

  EXPECT_EQ(calls->LogOf("write ").size(), writes) << "not a byte written after the refusal";
  EXPECT_TRUE(calls->Content(kStick, 0, 4096) == before);
  EXPECT_THAT(FirstLineOf(ReasonFilePath()), testing::HasSubstr("正被其他程序使用"));
  EXPECT_EQ(calls->OpenHandles(), 0u);
  DeleteFileA(ReasonFilePath().c_str());
}
