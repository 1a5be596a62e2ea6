#include "reason_file.h"

#include <cstdio>

#include "core/workspace_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <vector>
#endif

namespace fbinst {

#ifdef _WIN32

void AppendReason(const std::string& reason) {
  // Wide all the way: the temp directory may hold any character.
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()))) ==
         path.size())
    path.resize(path.size() * 2);
  if (length == 0) return;
  path.resize(length);
  path.erase(path.find_last_of(L"\\/") + 1);
  for (const char* c = kToolReasonFileName; *c; ++c) path += static_cast<wchar_t>(*c);
  if (FILE* file = _wfopen(path.c_str(), L"ab")) {
    std::fprintf(file, "%s\r\n", reason.c_str());
    std::fclose(file);
  }
}

#else

void AppendReason(const std::string& reason) {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return;
  std::string file(path.data(), static_cast<std::size_t>(length));
  file.erase(file.find_last_of('/') + 1);
  file += kToolReasonFileName;
  if (FILE* out = std::fopen(file.c_str(), "ab")) {
    std::fprintf(out, "%s\r\n", reason.c_str());
    std::fclose(out);
  }
}

#endif

}  // namespace fbinst
