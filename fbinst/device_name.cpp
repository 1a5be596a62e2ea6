/*
 * Turns a device token into a drive letter or a disk number, and a disk number back into its
 * listed name. Parsing only looks at the text, so a parsed name may belong to no present disk.
 */
#include "device_name.h"

namespace fbinst {
namespace {

constexpr std::size_t kMaxDiskDigits = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<DeviceName> ParseDeviceName(const std::string& token) {
  DeviceName name;
  if (token.size() == 2 && IsLetter(token[0]) && token[1] == ':') {
    name.isDriveLetter = true;
    // Clearing bit 0x20 makes an ASCII letter upper case: 'h' (0x68) becomes 'H' (0x48).
    name.driveLetter = static_cast<char>(token[0] & ~0x20);
    return name;
  }
  const std::size_t digits = token.size() - 4;
  // Six digits at most keep the number at 999999 or below, so the int below cannot overflow.
  if (token.size() < 5 || token.compare(0, 3, "(hd") != 0 || token.back() != ')' ||
      digits > kMaxDiskDigits)
    return std::nullopt;
  int number = 0;
  for (std::size_t i = 3; i < token.size() - 1; ++i) {
    if (!IsDigit(token[i])) return std::nullopt;
    number = number * 10 + (token[i] - '0');
  }
  name.diskNumber = number;
  return name;
}

std::string DiskName(int diskNumber) { return "(hd" + std::to_string(diskNumber) + ")"; }

}  // namespace fbinst
