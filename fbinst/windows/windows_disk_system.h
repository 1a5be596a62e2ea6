#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fbinst/disk.h"
#include "fbinst/windows/device_calls.h"

namespace fbinst {

// The system's physical disks, (hdN) being \\.\PhysicalDriveN. Only the
// disks a user may prepare are listed or opened (see ProbePreparableDisk).
// Opening for writing locks and dismounts every volume of the disk first.
class WindowsDiskSystem : public IDiskSystem {
 public:
  explicit WindowsDiskSystem(std::shared_ptr<IDeviceCalls> calls);

  Status ListDisks(std::vector<int>& numbers) override;
  Status Locate(const std::string& device, int& number) override;
  Status Open(const std::string& device, bool forWriting, std::unique_ptr<IDisk>& disk) override;

 private:
  std::shared_ptr<IDeviceCalls> m_calls;
};

}  // namespace fbinst
