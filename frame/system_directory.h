#pragma once
#include <windows.h>

#include <string>

// The full path of a file in the system directory, as the system reports
// it: never from an environment variable (COMSPEC, SystemRoot), which any
// user can set. Under WOW64 the system directory of a 32-bit program is its
// own. Empty when the system does not tell.
inline std::string SystemFilePath(const char* fileName) {
  char directory[MAX_PATH];
  const UINT length = GetSystemDirectoryA(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::string();
  return std::string(directory, length) + "\\" + fileName;
}
