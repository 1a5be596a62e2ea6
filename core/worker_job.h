#pragma once
#include <string>

#include "controller_ports.h"

// The steps a worker thread takes for one job: write the boot-file archive
// (make only) and hold it while the job runs, run the job's script hidden,
// wait for it, and report the job back to the main window with its outcome.

class IWorkerPorts {
 public:
  // As IWorkspace::HoldResourceFile.
  virtual HeldFile HoldResourceFile(const std::string& path, unsigned short id,
                                    const char* type) = 0;
  // Runs the script with the system's command processor in the working
  // directory and waits until its process ends; true only when it started
  // and ended with exit code 0.
  virtual bool RunScript(const std::string& path, const std::string& workingDirectory,
                         int showState) = 0;
  // A make is reported with a send, which returns once the main window has
  // handled it; a restore with a post.
  virtual void SendJobDone(int jobCode, int outcome) = 0;
  virtual void PostJobDone(int jobCode, int outcome) = 0;

 protected:
  ~IWorkerPorts() = default;
};

// Runs one job; true once it has been reported. A job code other than
// JOB_MAKE and JOB_RESTORE does nothing and reports nothing.
bool RunJob(IWorkerPorts& ports, int jobCode, int showState);
