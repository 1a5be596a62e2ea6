// A morning of making disks: one run of the program does many jobs through
// its window, and afterwards holds no more than it did after the first.

#include <cstdio>

#include "e2e_driver/process_resources.h"
#include "e2e_driver/wait.h"
#include "program_fixture.h"

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";
constexpr int kJobs = 30;
constexpr long long kMemoryGrowthLimit = 2ll << 20;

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

  void Restore() {
    SelectTarget(kDriveH);
    Click(IDC_RESTORE);
    EXPECT_EQ(AnswerMessageBox(), "恭喜您,还原成功!请弹出U盘重新插入即可!");
  }

  void Job(int number) {
    if (number % 2 == 0) {
      Make();
    } else {
      Restore();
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

TEST_F(SoakTest, ManyJobsInOneRunAllSucceedAndLeaveNothingBehind) {
  Start();
  Job(0);
  const e2e::ProcessResources afterFirst = SettledMeasure(Measure().kernelHandles);
  for (int number = 1; number < kJobs; ++number) {
    SCOPED_TRACE("job " + std::to_string(number + 1));
    Job(number);
    ASSERT_FALSE(HasFailure());
  }
  const e2e::ProcessResources afterAll = SettledMeasure(afterFirst.kernelHandles);
  std::printf("after the first job: %s\nafter %d jobs:      %s\n", e2e::Describe(afterFirst).c_str(),
              kJobs, e2e::Describe(afterAll).c_str());

  EXPECT_EQ(afterAll.kernelHandles, afterFirst.kernelHandles);
  EXPECT_EQ(afterAll.gdiObjects, afterFirst.gdiObjects);
  EXPECT_EQ(afterAll.userObjects, afterFirst.userObjects);
  ASSERT_TRUE(afterFirst.privateBytes && afterAll.privateBytes) << "the program's memory is unknown";
  EXPECT_LT(*afterAll.privateBytes - *afterFirst.privateBytes, kMemoryGrowthLimit);
  EXPECT_FALSE(InTemp("command.bat") || InTemp("destro.bat") || InTemp("vesk.fba"));
}
