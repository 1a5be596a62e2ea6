#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_messages.h"
#include "preparation_controller.h"
#include "worker_job.h"

namespace {

class FakeWorkerPorts : public IWorkerPorts {
 public:
  bool WriteResourceToFile(const std::string& path, unsigned short id, const char* type) override {
    calls.push_back("write " + path + " " + type + " " + std::to_string(id));
    return archiveWritable;
  }
  bool RunScript(const std::string& path, int showState) override {
    calls.push_back("run " + path + " " + std::to_string(showState));
    return scriptSucceeds;
  }
  void SendJobDone(int code, int outcome) override {
    calls.push_back("send " + std::to_string(code) + " " + std::to_string(outcome));
  }
  void PostJobDone(int code, int outcome) override {
    calls.push_back("post " + std::to_string(code) + " " + std::to_string(outcome));
  }
  std::vector<std::string> calls;
  bool archiveWritable = true;
  bool scriptSucceeds = true;
};

using Calls = std::vector<std::string>;

}  // namespace

class WorkerJob : public ::testing::Test {
 protected:
  void SetUp() override { g_strTempDir = "C:\\T\\"; }
  FakeWorkerPorts ports;
};

TEST_F(WorkerJob, MakeWritesTheArchiveRunsTheScriptAndSendsItsOutcome) {
  EXPECT_TRUE(RunJob(ports, JOB_MAKE, 0)) << "reported";
  EXPECT_EQ(ports.calls, (Calls{"write C:\\T\\vesk.fba EXE 134", "run C:\\T\\command.bat 0",
                                "send 10 0"}));
  ports.calls.clear();
  ports.scriptSucceeds = false;
  RunJob(ports, JOB_MAKE, 0);
  EXPECT_EQ(ports.calls.back(), "send 10 1");
}

TEST_F(WorkerJob, MakeWithoutTheWholeArchiveLeavesTheDiskAlone) {
  ports.archiveWritable = false;
  RunJob(ports, JOB_MAKE, 0);
  EXPECT_EQ(ports.calls, (Calls{"write C:\\T\\vesk.fba EXE 134", "send 10 1"}));
}

TEST_F(WorkerJob, RestoreRunsItsScriptAndPostsItsOutcome) {
  EXPECT_TRUE(RunJob(ports, JOB_RESTORE, 0)) << "reported";
  EXPECT_EQ(ports.calls, (Calls{"run C:\\T\\destro.bat 0", "post 20 0"}));
  ports.calls.clear();
  ports.scriptSucceeds = false;
  RunJob(ports, JOB_RESTORE, 5);
  EXPECT_EQ(ports.calls, (Calls{"run C:\\T\\destro.bat 5", "post 20 1"}));
}

TEST_F(WorkerJob, UnknownJobCodeDoesNothing) {
  for (int code : {0, 1, 11, 30}) EXPECT_FALSE(RunJob(ports, code, 0)) << code;
  EXPECT_TRUE(ports.calls.empty());
}
