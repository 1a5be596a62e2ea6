#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "core/controller_ports.h"

// A file held open for reading and shared for reading only: while it is
// held, no process can open it for writing, rename it or delete it, while
// any process can still read it or start it as a program.
class CHeldFile : public IHeldFile {
 public:
  // Holds the file with exactly these bytes; when it is missing or holds
  // others, it is written first (created or truncated, in one write).
  // Nothing when that cannot be made sure: the file cannot be written, or
  // another process changed it before it was held. GetLastError tells why.
  static std::unique_ptr<CHeldFile> Hold(const std::string& path, const void* bytes, DWORD size);

  ~CHeldFile() override { CloseHandle(m_hFile); }
  CHeldFile(const CHeldFile&) = delete;
  CHeldFile& operator=(const CHeldFile&) = delete;

 private:
  explicit CHeldFile(HANDLE file) : m_hFile(file) {}
  static std::unique_ptr<CHeldFile> HoldIfUnchanged(const std::string& path, const void* bytes,
                                                    DWORD size);

  HANDLE m_hFile;
};
