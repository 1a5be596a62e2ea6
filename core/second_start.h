#pragma once
// A start of the program while another copy of it runs in the same session
// (one copy at a time: every job file has a fixed name in the temp
// directory). The usual answer is to bring the running copy to the front
// and end. A start with administrator rights while the running copy has
// none takes its place instead, provided that copy has no job to lose: the
// user is following the advice to run the program as administrator, and
// the copy without rights can prepare no disk.

// Sent by the later start to the running copy's main window: 1 when that
// copy makes way (it runs no job, takes none from now on and ends).
constexpr unsigned UM_MAKE_WAY = 0x0470;

class ISecondStartPorts {
 public:
  // Whether this process and the running copy run with administrator rights.
  virtual bool IsElevated() = 0;
  virtual bool IsRunningCopyElevated() = 0;
  // True when the running copy agreed to make way.
  virtual bool AskRunningCopyToMakeWay() = 0;
  // Waits, a few seconds at most, until the running copy has ended and this
  // copy holds the lock in its place.
  virtual bool TakeOverLock() = 0;
  virtual void ActivateRunningCopy() = 0;

 protected:
  ~ISecondStartPorts() = default;
};

// True when this copy goes on and opens its window; otherwise the running
// copy has been brought to the front, and this one ends.
bool SecondStartRuns(ISecondStartPorts& ports);
