/*
 * Puts scripts and resources on disk, handing back held files where their content must not change
 * while in use.
 */
#pragma once
#include "core/controller_ports.h"

// The temp directory and its files, on Win32.
class CWin32Workspace : public IWorkspace {
 public:
  std::string QueryTempDir() override;
  bool WriteResourceToFile(const std::string& path, unsigned short id, const char* type) override;
  HeldFile HoldResourceFile(const std::string& path, unsigned short id, const char* type) override;
  // Reports a failure to the user itself, then returns nothing.
  HeldFile WriteScriptFile(const std::string& path, const std::string& text) override;
  std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) override;
  void RemoveFile(const std::string& path) override;
};
