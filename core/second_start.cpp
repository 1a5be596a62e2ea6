#include "second_start.h"

bool SecondStartRuns(ISecondStartPorts& ports) {
  if (ports.IsElevated() && !ports.IsRunningCopyElevated() && ports.AskRunningCopyToMakeWay() &&
      ports.TakeOverLock())
    return true;
  ports.ActivateRunningCopy();
  return false;
}
