#pragma once
#include <optional>
#include <string>

// A device token names a disk for the formatting tool: a drive letter and a
// colon ("H:"), or a disk name of the tool's listing ("(hd1)", "(hd12)").
// Nothing else may ever reach a script.

bool IsDriveLetterToken(const std::string& token);
bool IsToolDiskName(const std::string& token);
// The disk number of a tool disk name: 12 for "(hd12)"; nothing for any
// other token or a number too large to be a disk.
std::optional<int> ToolDiskNumber(const std::string& token);
inline bool IsDeviceToken(const std::string& token) {
  return IsDriveLetterToken(token) || IsToolDiskName(token);
}
