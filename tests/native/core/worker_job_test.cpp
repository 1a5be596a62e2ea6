/*
 * Checks which port calls a background job makes, and in what order. The fake ports write each
 * call as a line of text into one shared list, and the hold on the archive adds a line when it is
 * destroyed, so a single comparison covers the arguments, the order and the lifetime of the hold.
 * Switches in the fake make the archive or the script fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "job_messages.h"
#include "preparation_controller.h"
#include "worker_job.h"

namespace {

using Calls = std::vector<std::string>;

// Records its release among the calls.
class RecordedHold : public IHeldFile {
 public:
  // Keeps a reference to the list, so the hold must be gone before the ports that own the list.
  RecordedHold(Calls& calls, std::string path) : m_calls(calls), m_path(std::move(path)) {}
  ~RecordedHold() override { m_calls.push_back("release " + m_path); }

 private:
  Calls& m_calls;
  std::string m_path;
};

class FakeWorkerPorts : public IWorkerPorts {
 public:
  HeldFile HoldResourceFile(const std::string& path, unsigned short id, const char* type) override {
    calls.push_back("hold " + path + " " + type + " " + std::to_string(id));
    // The attempt is recorded before the null result, so a failed hold shows up in the list
    // without a matching release.
    if (!archiveWritable) return nullptr;
    return std::make_unique<RecordedHold>(calls, path);
  }
  bool RunScript(const std::string& path, const std::string& workingDirectory,
                 int showState) override {
    calls.push_back("run " + path + " in " + workingDirectory + " " + std::to_string(showState));
    return scriptSucceeds;
  }
  void SendJobDone(int code, int outcome) override {
    calls.push_back("send " + std::to_string(code) + " " + std::to_string(outcome));
  }
  void PostJobDone(int code, int outcome) override {
    calls.push_back("post " + std::to_string(code) + " " + std::to_string(outcome));
  }
  Calls calls;
  bool archiveWritable = true;
  bool scriptSucceeds = true;
};

}  // namespace

class WorkerJob : public ::testing::Test {
 protected:
  // The temporary folder is a global that the job reads, so it is set afresh for each test.
  void SetUp() override { g_strTempDir = "C:\\T\\"; }
  FakeWorkerPorts ports;
};

// The controller deletes the archive once the report is handled: it is let
// go when the script has ended, before the report.
TEST_F(WorkerJob, MakeHoldsTheArchiveWhileTheScriptRunsAndSendsItsOutcome) {
  EXPECT_TRUE(RunJob(ports, JOB_MAKE, 0)) << "reported";
  EXPECT_EQ(ports.calls, (Calls{"hold C:\\T\\vesk.fba EXE 134", "run C:\\T\\command.bat in C:\\T\\ 0",
                                "release C:\\T\\vesk.fba", "send 10 0"}));
  ports.calls.clear();
  ports.scriptSucceeds = false;
  // The second run changes only the script's result: the outcome goes from 0 for success to 1 for
  // failure.
  RunJob(ports, JOB_MAKE, 0);
  EXPECT_EQ(ports.calls.back(), "send 10 1");
}

// No script runs and nothing is released, yet the failure is still reported.
TEST_F(WorkerJob, MakeWithoutTheWholeArchiveLeavesTheDiskAlone) {
  ports.archiveWritable = false;
  RunJob(ports, JOB_MAKE, 0);
  EXPECT_EQ(ports.calls, (Calls{"hold C:\\T\\vesk.fba EXE 134", "send 10 1"}));
}

TEST_F(WorkerJob, RestoreRunsItsScriptAndPostsItsOutcome) {
  EXPECT_TRUE(RunJob(ports, JOB_RESTORE, 0)) << "reported";
  EXPECT_EQ(ports.calls, (Calls{"run C:\\T\\destro.bat in C:\\T\\ 0", "post 20 0"}));
  ports.calls.clear();
  ports.scriptSucceeds = false;
  // Show state 5 differs from the 0 above, which proves that the argument is handed on and not
  // fixed.
  RunJob(ports, JOB_RESTORE, 5);
  EXPECT_EQ(ports.calls, (Calls{"run C:\\T\\destro.bat in C:\\T\\ 5", "post 20 1"}));
}

TEST_F(WorkerJob, UnknownJobCodeDoesNothing) {
  // The codes in use are 10 and 20; 11 is a close neighbour.
  for (int code : {0, 1, 11, 30}) EXPECT_FALSE(RunJob(ports, code, 0)) << code;
  EXPECT_TRUE(ports.calls.empty());
}
