// A start of the program while another copy runs: it takes that copy's
// place only when it has the administrator rights that copy lacks and that
// copy has no job; otherwise it brings that copy forward and ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_fixture.h"
#include "second_start.h"

namespace {

class FakeSecondStart : public ISecondStartPorts {
 public:
  bool IsElevated() override { return elevated; }
  bool IsRunningCopyElevated() override { return runningElevated; }
  bool AskRunningCopyToMakeWay() override {
    calls.push_back("ask");
    return runningCopyAgrees;
  }
  bool TakeOverLock() override {
    calls.push_back("take over");
    return lockFreed;
  }
  void ActivateRunningCopy() override { calls.push_back("activate"); }

  bool elevated = false;
  bool runningElevated = false;
  bool runningCopyAgrees = false;
  bool lockFreed = false;
  std::vector<std::string> calls;
};

}  // namespace

TEST(SecondStart, TakesOverOnlyWithRightsTheIdleRunningCopyLacks) {
  using Calls = std::vector<std::string>;
  const struct {
    const char* name;
    bool elevated, runningElevated, runningCopyAgrees, lockFreed;
    bool runs;
    Calls calls;
  } cases[] = {
      {"both without rights", false, false, true, true, false, {"activate"}},
      {"both as administrator", true, true, true, true, false, {"activate"}},
      {"without rights, the running copy with", false, true, true, true, false, {"activate"}},
      {"as administrator, the running copy idle", true, false, true, true, true,
       {"ask", "take over"}},
      {"as administrator, the running copy in a job", true, false, false, true, false,
       {"ask", "activate"}},
      {"as administrator, the running copy slow to end", true, false, true, false, false,
       {"ask", "take over", "activate"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSecondStart ports;
    ports.elevated = c.elevated;
    ports.runningElevated = c.runningElevated;
    ports.runningCopyAgrees = c.runningCopyAgrees;
    ports.lockFreed = c.lockFreed;
    EXPECT_EQ(SecondStartRuns(ports), c.runs);
    EXPECT_EQ(ports.calls, c.calls);
  }
}

// The running copy's side: it makes way only without a job, and then a
// click or a confirmation still queued starts none.
TEST_F(ControllerTest, MakesWayForAnotherCopyOnlyWithoutAJob) {
  StartUp();
  MakeOn("H:(USB可移动存储设备)");
  EXPECT_FALSE(controller.MakeWayForAnotherCopy()) << "a make runs";
  controller.OnJobDone(JOB_MAKE, JOB_SUCCEEDED);
  TakeEvents();
  workers.started.clear();

  EXPECT_TRUE(controller.MakeWayForAnotherCopy());
  Select("H:(USB可移动存储设备)");
  controller.OnBnClickedStart();
  controller.OnMakeConfirmed();
  controller.OnBnClickedRestore();
  EXPECT_TRUE(view.events.empty());
  EXPECT_TRUE(workers.started.empty());
  EXPECT_FALSE(workspace.Has("command.bat") || workspace.Has("destro.bat"));
}
