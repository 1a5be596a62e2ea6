/*
 * Keeps a disk's state inside the image file itself: ReadHeader turns the first sector into a
 * Header, the caller changes it, and WriteHeader puts the whole sector back. LoadArchive writes
 * the archive's bytes but leaves the header alone, so the caller has to record the returned size
 * through WriteHeader afterwards.
 */
#include "disk_image.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace disk_image {
namespace {

constexpr std::size_t kSectorSize = 512;
constexpr std::uint64_t kArchiveOffset = 1 << 20;
constexpr char kMagic[16] = {'F', 'B', 'I', 'N', 'S', 'T', '-', 'S',
                             'T', 'A', 'N', 'D', '-', 'I', 'N', 1};

// Least significant byte first, whatever the host's byte order: 0x0102 is stored as 02, 01 and six
// zeros.
void PutU64(unsigned char* at, unsigned long long value) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

unsigned long long GetU64(const unsigned char* at) {
  unsigned long long value = 0;
  // Starting at the highest byte leaves at[0] lowest, which mirrors PutU64.
  for (int i = 7; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

}  // namespace

std::string ReadHeader(const std::filesystem::path& image, Header& header) {
  std::array<unsigned char, kSectorSize> sector{};
  std::ifstream in(image, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(sector.data()), sector.size()))
    return "cannot read " + image.string();
  header = Header{};
  // A sector without the mark is a plain layout, not an error: the caller gets a default header.
  if (std::memcmp(sector.data(), kMagic, sizeof kMagic) != 0) return "";
  header.bootLayout = true;
  header.zip = sector[16] != 0;
  header.packed = sector[17] != 0;
  header.archiveSize = GetU64(&sector[24]);
  return "";
}

std::string WriteHeader(const std::filesystem::path& image, const Header& header) {
  // Starts zeroed, so a header without bootLayout wipes the sector and its other fields are
  // dropped.
  std::array<unsigned char, kSectorSize> sector{};
  if (header.bootLayout) {
    std::memcpy(sector.data(), kMagic, sizeof kMagic);
    sector[16] = header.zip;
    sector[17] = header.packed;
    PutU64(&sector[24], header.archiveSize);
  }
  // Opening for input as well keeps the existing contents; output alone would truncate the image.
  std::fstream out(image, std::ios::binary | std::ios::in | std::ios::out);
  if (!out.write(reinterpret_cast<const char*>(sector.data()), sector.size()))
    return "cannot write " + image.string();
  return "";
}

std::string LoadArchive(const std::filesystem::path& image, const std::filesystem::path& archive,
                        unsigned long long& size) {
  std::ifstream in(archive, std::ios::binary);
  if (!in) return "cannot open archive " + archive.string();
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size test comes first so that memcmp stays within the bytes read.
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "FBAR", 4) != 0)
    return "not an archive: " + archive.string();
  // Checked before writing, so the image never grows: an archive of 1 MiB needs an image of at
  // least 2 MiB.
  if (kArchiveOffset + bytes.size() > std::filesystem::file_size(image))
    return "disk too small for the archive";
  std::fstream out(image, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(kArchiveOffset);
  if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    return "cannot write " + image.string();
  size = bytes.size();
  return "";
}

// A partial sector at the end is not counted: 1300 bytes give 2.
unsigned long SectorCount(const std::filesystem::path& image) {
  std::error_code error;
  return static_cast<unsigned long>(std::filesystem::file_size(image, error) / kSectorSize);
}

}  // namespace disk_image
