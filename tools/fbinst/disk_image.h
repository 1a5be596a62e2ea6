#pragma once
#include <filesystem>
#include <string>

// The layout the stand-in writes into a disk image: a header in the first
// sector that marks the boot layout and records a loaded archive, and the
// archive's bytes from 1 MiB on. A plain layout is a zeroed first sector.
namespace disk_image {

struct Header {
  bool bootLayout = false;
  bool zip = false;
  unsigned long long archiveSize = 0;  // 0: no archive loaded
  bool packed = false;
};

// Each returns an error text, empty on success.
std::string ReadHeader(const std::filesystem::path& image, Header& header);
std::string WriteHeader(const std::filesystem::path& image, const Header& header);
// Copies the archive into the image after checking that it begins "FBAR".
std::string LoadArchive(const std::filesystem::path& image, const std::filesystem::path& archive,
                        unsigned long long& size);

unsigned long SectorCount(const std::filesystem::path& image);

}  // namespace disk_image
