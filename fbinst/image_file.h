#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A disk image file opened for sector access at 64-bit offsets, the one
// piece of the image backend that differs between Linux and Windows.
namespace fbinst {

class ImageFile {
 public:
  // Null when the file cannot be opened; a file without write permission
  // opens read-only and counts as a write-protected medium.
  static std::unique_ptr<ImageFile> Open(const std::string& path, bool forWriting);
  static bool IsWriteProtected(const std::string& path);
  virtual ~ImageFile() = default;

  virtual std::uint64_t Size() const = 0;
  virtual bool ReadAt(std::uint64_t offset, std::size_t bytes, unsigned char* out) = 0;
  virtual bool WriteAt(std::uint64_t offset, std::size_t bytes, const unsigned char* data) = 0;
  virtual bool Flush() = 0;
};

// The names of the regular files in a folder; none when it cannot be read.
std::vector<std::string> FileNamesIn(const std::string& folder);
// FOLDER and NAME joined with this system's separator.
std::string PathIn(const std::string& folder, const std::string& name);

}  // namespace fbinst
