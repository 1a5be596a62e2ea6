#pragma once
#include <string>
#include <vector>

#include "fbinst/status.h"
#include "fbinst/windows/device_calls.h"

namespace fbinst {

// Every volume of one disk, locked and dismounted, so that no file system
// holds a cached view of the sectors the tool rewrites and Windows lets the
// disk's handle write them. The locks hold until this object is destroyed;
// then Windows mounts whatever the disk holds by then.
class VolumeLocks {
 public:
  // A volume that stays in use for a few seconds is refused, and with it
  // the disk; destroying this object then lets go of the volumes locked so
  // far.
  Status Lock(IDeviceCalls& calls, int disk, const std::string& deviceName);

 private:
  std::vector<DeviceHandle> m_volumes;
};

}  // namespace fbinst
