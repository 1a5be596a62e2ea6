// A morning of making disks: one run of the program does many jobs through
// its window, and afterwards holds no more than it did after the first.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "e2e_driver/process_resources.h"
#include "e2e_driver/wait.h"
#include "program_fixture.h"

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";
constexpr int kJobs = 30;
constexpr long long kMemoryGrowthLimit = 2ll << 20;
// Under Wine the memory of the idle program steps up and down by 1 or 2 MiB
// on its own, seconds after a job (about the size of a window's off-screen
// surface), so one reading can be that much off. What it holds is the least
// of several readings: those after the first jobs and those after the last.
constexpr std::size_t kReadingsCompared = 5;

}  // namespace

class SoakTest : public ProgramTest {
 protected:
  void Make() {
    SelectTarget(kDriveH);
    Click(IDC_START);
    const e2e::Dialog confirmation = m_program->WaitForDialog(kCaption);
    confirmation.PostCommand(IDOK);
    confirmation.WaitUntilGone();
    EXPECT_EQ(AnswerMessageBox(),
              "恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】");
  }

  void RestoreJob() {
    Restore(kDriveH);
    EXPECT_EQ(AnswerMessageBox(), "恭喜您,还原成功!请弹出U盘重新插入即可!");
  }

  void Job(int number) {
    if (number % 2 == 0) {
      Make();
    } else {
      RestoreJob();
    }
  }

  e2e::ProcessResources Measure() const { return e2e::MeasureProcess(*m_program); }

  // A job's worker ends just after its report: wait until the handles it
  // held are given back, as far as the count goes down to the expected one.
  e2e::ProcessResources SettledMeasure(DWORD expectedHandles) const {
    e2e::ProcessResources now = Measure();
    e2e::PollUntil([&] { return (now = Measure()).kernelHandles <= expectedHandles; }, 5000);
    return now;
  }
};

long long Least(std::vector<long long>::const_iterator from, std::vector<long long>::const_iterator to) {
  return *std::min_element(from, to);
}

TEST_F(SoakTest, ManyJobsInOneRunAllSucceedAndLeaveNothingBehind) {
  Start();
  Job(0);
  const e2e::ProcessResources afterFirst = SettledMeasure(Measure().kernelHandles);
  e2e::ProcessResources afterAll = afterFirst;
  std::vector<long long> memory;
  for (int number = 1;; ++number) {
    ASSERT_TRUE(afterAll.privateBytes) << "the program's memory is unknown";
    memory.push_back(*afterAll.privateBytes);
    if (number == kJobs) break;
    SCOPED_TRACE("job " + std::to_string(number + 1));
    Job(number);
    ASSERT_FALSE(HasFailure());
    afterAll = SettledMeasure(afterFirst.kernelHandles);
  }
  std::printf("after the first job: %s\nafter %d jobs:      %s\n", e2e::Describe(afterFirst).c_str(),
              kJobs, e2e::Describe(afterAll).c_str());

  EXPECT_EQ(afterAll.kernelHandles, afterFirst.kernelHandles);
  EXPECT_EQ(afterAll.gdiObjects, afterFirst.gdiObjects);
  EXPECT_EQ(afterAll.userObjects, afterFirst.userObjects);
  const long long first = Least(memory.begin(), memory.begin() + kReadingsCompared);
  const long long last = Least(memory.end() - kReadingsCompared, memory.end());
  std::printf("private memory, least of %zu readings: %lld KiB after the first jobs, %lld KiB after "
              "the last\n", kReadingsCompared, first / 1024, last / 1024);
  EXPECT_LT(last - first, kMemoryGrowthLimit);
  EXPECT_FALSE(InTemp("command.bat") || InTemp("destro.bat") || InTemp("vesk.fba"));
}
