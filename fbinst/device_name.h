#pragma once
#include <optional>
#include <string>

// The two forms of a device token: a disk name as the listing prints it,
// "(hdN)", or a drive letter with a colon, "H:", which names the disk that
// holds that volume.
namespace fbinst {

struct DeviceName {
  bool isDriveLetter = false;
  int diskNumber = -1;    // of "(hdN)"
  char driveLetter = 0;   // upper case, of "X:"
};

std::optional<DeviceName> ParseDeviceName(const std::string& token);
std::string DiskName(int diskNumber);

}  // namespace fbinst
