#include "win32_workspace.h"

#include <windows.h>

#include "core/texts.h"
#include "frame/file.h"
#include "frame/win_app.h"
#include "frame/wnd.h"
#include "held_file.h"
#include "write_resource.h"

std::string CWin32Workspace::QueryTempDir() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(MAX_PATH + 1, path);
  return length > 0 && length <= MAX_PATH ? std::string(path, length) : std::string();
}

bool CWin32Workspace::WriteResourceToFile(const std::string& path, unsigned short id,
                                          const char* type) {
  return ::WriteResourceToFile(path, id, type);
}

HeldFile CWin32Workspace::HoldResourceFile(const std::string& path, unsigned short id,
                                           const char* type) {
  return ::HoldResourceFile(path, id, type);
}

HeldFile CWin32Workspace::WriteScriptFile(const std::string& path, const std::string& text) {
  HeldFile held = CHeldFile::Hold(path, text.data(), static_cast<DWORD>(text.size()));
  if (!held) {
    const CFileException error(path, GetLastError());
    const CWnd* owner = AfxGetMainWnd();
    error.ReportError(owner ? owner->m_hWnd : nullptr, kMessageCaption);
  }
  return held;
}

std::optional<std::vector<std::string>> CWin32Workspace::ReadTextLines(const std::string& path) {
  CStdioFile file;
  if (!file.OpenForReading(path.c_str())) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; file.ReadString(line);) lines.push_back(line);
  return lines;
}

void CWin32Workspace::RemoveFile(const std::string& path) { DeleteFileA(path.c_str()); }
