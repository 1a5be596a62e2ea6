#pragma once
#include "core/controller_ports.h"

// The system's drives, by letter and type.
class CWin32Drives : public IDriveSource {
 public:
  std::vector<std::string> LogicalDriveRoots() override;
  bool IsRemovableDrive(const std::string& root) override;
  std::optional<int> SystemDiskNumber() override;
  std::optional<int> DiskNumberOfDrive(const std::string& root) override;
};
