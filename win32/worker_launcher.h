#pragma once
#include "core/controller_ports.h"

// Starts a new CMyThread for every job and posts it the job.
class CWorkerLauncher : public IWorkerStarter {
 public:
  bool StartWorker(int jobCode, int showState) override;
};
