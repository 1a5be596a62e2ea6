#pragma once
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

// The languages the catalogue stores its resources in.
constexpr WORD kChinesePrc = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);  // 2052
constexpr WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);           // 1033

// The dialog framework's resource type of the dialog-init blocks; the
// standard types are the platform's RT_ constants.
inline const LPCSTR kDialogInitType = MAKEINTRESOURCEA(240);

// "EXE" for a named type, "#2" for a numbered one.
std::string DescribeType(LPCSTR type);

// The stored bytes of a resource of this executable, found by type and id
// alone through the platform's resource services.
struct StoredResource {
  const BYTE* bytes = nullptr;
  DWORD size = 0;

  explicit operator bool() const { return bytes != nullptr; }

  // A little-endian field at `offset`; zero past the end, which the size
  // checks of each test report.
  template <class T>
  T At(std::size_t offset) const {
    T value{};
    if (offset + sizeof(T) <= size) std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
  }
};
StoredResource FindStored(LPCSTR type, WORD id);

// The languages that the resource of this type and id is stored in.
std::vector<WORD> LanguagesOf(LPCSTR type, WORD id);

// Every resource of this executable as "type/id/language", sorted, with
// named ids as "type/name/language".
std::vector<std::string> EveryResourceKey();
std::string ResourceKey(LPCSTR type, WORD id, WORD language);

// The whole content of a file; empty when it cannot be read.
std::vector<BYTE> ReadWholeFile(const char* path);
