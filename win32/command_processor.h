#pragma once
#include <windows.h>

#include <string>

#include "core/controller_ports.h"

// The system's command processor running one command text:
// "<system directory>\cmd.exe" /d /c "<text>", in the given working
// directory. It is named in full, never found through COMSPEC or the search
// path, which the user's environment sets; /d leaves out the AutoRun
// commands of the registry. Hidden (show state SW_HIDE), it has no console
// window at all. It runs in a job object of its own, so that it can be
// ended with every program it started.
class CCommandProcess {
 public:
  CCommandProcess(const std::string& commandText, const std::string& workingDirectory,
                  int showState);
  ~CCommandProcess();
  CCommandProcess(const CCommandProcess&) = delete;
  CCommandProcess& operator=(const CCommandProcess&) = delete;

  // Null when it could not be started.
  HANDLE Process() const { return m_hProcess; }
  // Ends it and every program it started, and waits a moment for them.
  void End();

 private:
  HANDLE m_hProcess = nullptr;
  // Null where the system lets no job be nested in the program's own (a
  // program started inside a job on Windows 7): then only the command
  // processor itself can be ended.
  HANDLE m_hJob = nullptr;
};

// The command processor of the tool listing: hidden, and waited for with
// the calling thread's messages handled meanwhile, so that the dialog goes
// on painting and answering.
class CCommandProcessor : public ICommandProcessor {
 public:
  CommandOutcome Run(const std::string& commandText, const std::string& workingDirectory,
                     unsigned limitMs) override;
};
