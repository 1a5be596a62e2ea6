#pragma once
#include "core/worker_job.h"
#include "frame/win_thread.h"

// The worker of one job: receives UM_RUN_JOB, runs the job, reports
// UM_JOB_DONE to the main window and ends. Nothing uses a worker after its
// report, and an idle thread would hold its stack until the program ends.
class CMyThread : public CWinThread, private IWorkerPorts {
 protected:
  BOOL InitInstance() override { return TRUE; }
  void OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnRunJob(WPARAM jobCode, LPARAM showState);

  HeldFile HoldResourceFile(const std::string& path, unsigned short id, const char* type) override;
  bool RunScript(const std::string& path, const std::string& workingDirectory,
                 int showState) override;
  void SendJobDone(int jobCode, int outcome) override;
  void PostJobDone(int jobCode, int outcome) override;
};
