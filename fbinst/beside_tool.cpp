/*
 * Finds the directory of the running executable and opens, tests or reads files in it, whatever
 * the current directory is. Each platform branch supplies the same three helpers, with wide paths
 * on Windows and byte paths elsewhere, and the public functions use `auto` to work with either. An
 * empty path means that the location is unknown and stops each of them before any file access.
 */
#include "beside_tool.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace fbinst {
namespace {

#ifdef _WIN32

// Widens byte by byte, which is right for ASCII only; file names and open modes must stay within
// it.
std::wstring Widened(const char* ascii) {
  std::wstring wide;
  for (const char* c = ascii; *c; ++c) wide += static_cast<wchar_t>(*c);
  return wide;
}

// Wide all the way: the temp directory may hold any character. Empty when
// the tool's own path is unknown.
std::wstring PathBesideTool(const char* name) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = 0;
  // A result equal to the buffer's size means the path was cut, so the buffer doubles, from 260 to
  // 520 and so on, until it fits.
  while ((length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()))) ==
         path.size())
    path.resize(path.size() * 2);
  if (length == 0) return {};
  path.resize(length);
  // Keeps the last separator, so the name can be appended directly.
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + Widened(name);
}

FILE* Open(const std::wstring& path, const char* mode) {
  return _wfopen(path.c_str(), Widened(mode).c_str());
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

#else

std::string PathBesideTool(const char* name) {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path without an error, so a completely filled buffer counts as unknown.
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  std::string file(path.data(), static_cast<std::size_t>(length));
  file.erase(file.find_last_of('/') + 1);
  return file + name;
}

FILE* Open(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

#endif

}  // namespace

FILE* OpenBesideTool(const char* name, const char* mode) {
  const auto path = PathBesideTool(name);
  return path.empty() ? nullptr : Open(path, mode);
}

bool ExistsBesideTool(const char* name) {
  const auto path = PathBesideTool(name);
  return !path.empty() && Exists(path);
}

std::optional<std::string> ReadBesideTool(const char* name) {
  FILE* file = OpenBesideTool(name, "rb");
  if (!file) return std::nullopt;
  std::string text;
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  const bool complete = !std::ferror(file);
  std::fclose(file);
  // Text read before an error is dropped, while an empty file yields an empty string, not nullopt.
  if (!complete) return std::nullopt;
  return text;
}

}  // namespace fbinst
