/*
 * Implements image access on Windows with a file handle that the object owns and closes. Each
 * transfer names its own offset and is cut into pieces that fit a DWORD count, repeating until all
 * bytes are done. The size is read once at opening.
 */
#include "image_file.h"

#include <windows.h>

namespace fbinst {
namespace {

class Win32ImageFile : public ImageFile {
 public:
  Win32ImageFile(HANDLE file, std::uint64_t size) : m_file(file), m_size(size) {}
  ~Win32ImageFile() override { CloseHandle(m_file); }

  std::uint64_t Size() const override { return m_size; }

  bool ReadAt(std::uint64_t offset, std::size_t bytes, unsigned char* out) override {
    while (bytes > 0) {
      // The handle is opened without FILE_FLAG_OVERLAPPED, so the structure only supplies the
      // offset and the call still waits for its result.
      OVERLAPPED at = Position(offset);
      DWORD got = 0;
      if (!ReadFile(m_file, out, Piece(bytes), &got, &at) || got == 0) return false;
      out += got;
      offset += got;
      bytes -= got;
    }
    return true;
  }

  bool WriteAt(std::uint64_t offset, std::size_t bytes, const unsigned char* data) override {
    while (bytes > 0) {
      OVERLAPPED at = Position(offset);
      DWORD put = 0;
      if (!WriteFile(m_file, data, Piece(bytes), &put, &at) || put == 0) return false;
      data += put;
      offset += put;
      bytes -= put;
    }
    return true;
  }

  bool Flush() override { return FlushFileBuffers(m_file) != FALSE; }

 private:
  // Splits the offset into its two 32-bit halves: 0x100000200 becomes Offset 0x200 and OffsetHigh
  // 1.
  static OVERLAPPED Position(std::uint64_t offset) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
  }
  static DWORD Piece(std::size_t bytes) {
    // One call's byte count is 32 bits wide; without this limit a 4 GiB request would be truncated
    // to 0. The callers' loops transfer the rest.
    constexpr std::size_t kLargest = 1u << 30;
    return static_cast<DWORD>(bytes < kLargest ? bytes : kLargest);
  }

  HANDLE m_file;
  std::uint64_t m_size;
};

}  // namespace

bool ImageFile::IsWriteProtected(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would look
  // read-only.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

std::unique_ptr<ImageFile> ImageFile::Open(const std::string& path, bool forWriting) {
  const DWORD access = GENERIC_READ | (forWriting ? GENERIC_WRITE : 0);
  const HANDLE file = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<Win32ImageFile>(file, static_cast<std::uint64_t>(size.QuadPart));
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(PathIn(folder, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

std::string PathIn(const std::string& folder, const std::string& name) {
  // Windows accepts both separators, so a folder ending in either gets no second one.
  const bool separated = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
  return separated ? folder + name : folder + '\\' + name;
}

}  // namespace fbinst
