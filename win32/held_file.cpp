#include "held_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Whether the file, read through the handle from its start, holds exactly
// these bytes.
bool HoldsBytes(HANDLE file, const void* bytes, DWORD size) {
  LARGE_INTEGER fileSize;
  if (!GetFileSizeEx(file, &fileSize) || fileSize.QuadPart != size) return false;
  constexpr DWORD kChunkBytes = 1 << 20;
  std::vector<char> chunk(std::min(size, kChunkBytes));
  const char* expected = static_cast<const char*>(bytes);
  for (DWORD offset = 0; offset < size;) {
    DWORD read = 0;
    if (!ReadFile(file, chunk.data(), std::min(size - offset, kChunkBytes), &read, nullptr) ||
        read == 0 || std::memcmp(chunk.data(), expected + offset, read) != 0)
      return false;
    offset += read;
  }
  return true;
}

bool WriteWhole(const std::string& path, const void* bytes, DWORD size) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool whole = WriteFile(file, bytes, size, &written, nullptr) && written == size;
  const DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  return whole;
}

}  // namespace

// Held first, then read: once held, nobody can write the file any more, so
// what the read finds stays. Whatever happened to it before, a file that
// differs is never kept.
std::unique_ptr<CHeldFile> CHeldFile::HoldIfUnchanged(const std::string& path,
                                                      const void* bytes, DWORD size) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  std::unique_ptr<CHeldFile> held(new CHeldFile(file));
  if (HoldsBytes(file, bytes, size)) return held;
  held.reset();
  SetLastError(ERROR_SHARING_VIOLATION);  // another program had it
  return nullptr;
}

std::unique_ptr<CHeldFile> CHeldFile::Hold(const std::string& path, const void* bytes,
                                           DWORD size) {
  if (std::unique_ptr<CHeldFile> held = HoldIfUnchanged(path, bytes, size)) return held;
  if (!WriteWhole(path, bytes, size)) return nullptr;
  return HoldIfUnchanged(path, bytes, size);
}
