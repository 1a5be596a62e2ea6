#pragma once
#include <windows.h>

#include "core/second_start.h"

// One running copy of the program per user session. Every file of a job has
// a fixed name in the temp directory, so a second copy would overwrite the
// scripts of the first: a make started in one could run the script that the
// other had just written for another disk.
//
// The lock is a named mutex in the session's namespace; beside it, a small
// named record holds the process id of the copy that holds the lock and
// whether it runs as administrator, so that a later start finds that copy's
// main window through the lock itself (core/second_start.h decides what the
// later start does).
class CSingleInstance : public ISecondStartPorts {
 public:
  // programName: the program's own name, the same for every copy of it.
  explicit CSingleInstance(const char* programName);
  ~CSingleInstance();
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  // False when another copy of the program runs in this session.
  bool IsFirst() const { return m_bFirst; }

  bool IsElevated() override;
  bool IsRunningCopyElevated() override;
  bool AskRunningCopyToMakeWay() override;
  bool TakeOverLock() override;
  // Brings the main window of the copy that runs to the front, restored if
  // it is minimised. Returns within half a second, found or not.
  void ActivateRunningCopy() override;

 private:
  struct OwnerRecord {
    DWORD processId;
    DWORD elevated;
  };

  bool TakeLock();
  // The running copy's record; zeros while it is not there yet.
  OwnerRecord RunningCopy() const;
  // Its main window, waited for while that copy may be starting too.
  HWND RunningCopyMainWindow() const;

  char m_mutexName[MAX_PATH] = {};
  char m_ownerRecordName[MAX_PATH] = {};
  HANDLE m_hMutex = nullptr;
  HANDLE m_hOwnerRecord = nullptr;
  bool m_bFirst = false;
};
