#include "win32_workspace.h"

#include <windows.h>

#include "core/texts.h"
#include "frame/file.h"
#include "frame/wide_text.h"
#include "frame/win_app.h"
#include "frame/wnd.h"
#include "held_file.h"
#include "write_resource.h"

namespace {

// A path of the system as the narrow calls take it, in the ANSI code page,
// when cmd can read it from a script in the OEM code page as well; nothing
// when either code page lacks one of its characters.
std::optional<std::string> PathForScripts(const std::wstring& path) {
  if (!NarrowExactly(path, CP_OEMCP)) return std::nullopt;
  return NarrowExactly(path, CP_ACP);
}

}  // namespace

// A temp path that holds characters the system's code pages lack (a Chinese
// user name on an English Windows) is taken in its short form, which the
// file system spells in such characters as it can.
std::string CWin32Workspace::QueryTempDir() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  if (length == 0 || length > MAX_PATH) return std::string();
  const std::wstring longForm(path, length);
  if (const auto usable = PathForScripts(longForm)) return *usable;
  wchar_t shortPath[MAX_PATH + 1] = {};
  const DWORD shortLength = GetShortPathNameW(path, shortPath, MAX_PATH + 1);
  if (shortLength > 0 && shortLength <= MAX_PATH)
    if (const auto usable = PathForScripts(std::wstring(shortPath, shortLength))) return *usable;
  return NarrowFrom(longForm, CP_ACP);  // no better form: as the narrow calls have it
}

bool CWin32Workspace::WriteResourceToFile(const std::string& path, unsigned short id,
                                          const char* type) {
  return ::WriteResourceToFile(path, id, type);
}

HeldFile CWin32Workspace::HoldResourceFile(const std::string& path, unsigned short id,
                                           const char* type) {
  return ::HoldResourceFile(path, id, type);
}

// The script is composed in the ANSI code page, in which its paths come;
// cmd reads it in the OEM code page. On a Chinese Windows both are 936 and
// the bytes stay as composed.
HeldFile CWin32Workspace::WriteScriptFile(const std::string& path, const std::string& text) {
  const std::optional<std::string> script = NarrowExactly(WideFrom(text, CP_ACP), CP_OEMCP);
  HeldFile held;
  if (script) held = CHeldFile::Hold(path, script->data(), static_cast<DWORD>(script->size()));
  if (!held) {
    const CFileException error(path, script ? GetLastError() : ERROR_NO_UNICODE_TRANSLATION);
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
