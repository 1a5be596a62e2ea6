#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Our boot-file archive ("FBAR"), described in README.md: a header, an
// entry table, then every entry's bytes one after the other with no gap.
// The header's CRC-32 covers the header and the table, each entry's CRC-32
// its bytes, and the total length the whole file, so that a changed byte or
// a missing one anywhere is caught.
namespace fbinst {

constexpr char kArchiveMagic[4] = {'F', 'B', 'A', 'R'};
constexpr std::uint16_t kArchiveVersion = 1;
constexpr std::size_t kArchiveHeaderBytes = 32;
constexpr std::size_t kArchiveEntryBytes = 128;
constexpr std::size_t kArchiveNameBytes = 100;  // with at least one NUL: names up to 99 bytes
constexpr std::size_t kArchiveMaxEntries = 8000;

struct ArchiveEntry {
  std::string name;
  std::uint64_t offset = 0;  // from the archive's first byte
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};

struct ArchiveHeader {
  std::uint64_t totalBytes = 0;
  std::uint32_t entryCount = 0;
  std::uint32_t tableCrc = 0;  // of the header, this field zero, and the table
};

// A name as a ustar archive and a boot loader take it: 1 to 99 bytes of
// printable ASCII, parts separated by '/', no empty, "." or ".." part.
bool IsValidEntryName(const std::string& name);

// Where the entries' bytes start.
constexpr std::uint64_t ArchiveDataOffset(std::uint64_t entryCount) {
  return kArchiveHeaderBytes + entryCount * kArchiveEntryBytes;
}

// Header and table, with the table CRC filled in.
std::vector<unsigned char> EncodeArchiveHeaderAndTable(std::uint64_t totalBytes,
                                                       const std::vector<ArchiveEntry>& entries);
// False when the header is not one of ours, of another version, or of
// another entry size; the CRC and the table are checked by the reader.
bool DecodeArchiveHeader(const unsigned char* bytes, ArchiveHeader& header);
// False when the entry's name or reserved bytes are not as written.
bool DecodeArchiveEntry(const unsigned char* bytes, ArchiveEntry& entry);
std::uint32_t ArchiveTableCrc(std::vector<unsigned char> headerAndTable);

}  // namespace fbinst
