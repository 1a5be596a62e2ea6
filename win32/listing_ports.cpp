#include "listing_ports.h"

#include <windows.h>

#include <cstdlib>

std::vector<std::string> CWin32Drives::LogicalDriveRoots() {
  const DWORD needed = GetLogicalDriveStringsA(0, nullptr);
  if (needed == 0) return {};
  std::string buffer(needed, '\0');
  const DWORD length = GetLogicalDriveStringsA(needed, buffer.data());
  if (length == 0 || length > needed) return {};
  std::vector<std::string> roots;
  for (const char* root = buffer.c_str(); *root; root += roots.back().size() + 1)
    roots.emplace_back(root);
  return roots;
}

bool CWin32Drives::IsRemovableDrive(const std::string& root) {
  return GetDriveTypeA(root.c_str()) == DRIVE_REMOVABLE;
}

void CCommandProcessor::Run(const std::string& commandText) { std::system(commandText.c_str()); }
