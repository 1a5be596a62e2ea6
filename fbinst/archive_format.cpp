/*
 * Turns an archive's header and entry table into stored bytes and back, working on memory alone
 * through fixed offsets and the little-endian helpers. Encoding lays out the whole block at once
 * and fills in the CRC last. Decoding takes the header and each entry separately, so a caller can
 * bound the entry count before it makes room for the table. Both directions rely on unused bytes
 * being zero.
 */
#include "archive_format.h"

#include <algorithm>
#include <cstring>

#include "byte_order.h"
#include "crc32.h"

namespace fbinst {
namespace {

enum HeaderOffset : std::size_t {
  kVersion = 0x04,
  kEntrySize = 0x06,
  kTotalBytes = 0x08,
  kEntryCount = 0x10,
  kTableCrc = 0x14,
  kHeaderReserved = 0x18,
};

enum EntryOffset : std::size_t {
  kEntryCrc = 0x64,
  kEntryDataOffset = 0x68,
  kEntrySizeBytes = 0x70,
  kEntryReserved = 0x78,
};

bool AllZero(const unsigned char* bytes, std::size_t count) {
  return std::all_of(bytes, bytes + count, [](unsigned char b) { return b == 0; });
}

}  // namespace

bool IsValidEntryName(const std::string& name) {
  if (name.empty() || name.size() >= kArchiveNameBytes) return false;
  std::size_t partStart = 0;
  // Runs one step past the last character, so that the end closes a part just as '/' does. For
  // "boot/" the step at i = 5 yields an empty part, and the name is refused.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '/') {
      // Bytes above 0x7F fail whether char is signed (negative, below 0x20) or unsigned (above
      // 0x7E).
      if (name[i] < 0x20 || name[i] > 0x7E || name[i] == '\\') return false;
      continue;
    }
    const std::string part = name.substr(partStart, i - partStart);
    if (part.empty() || part == "." || part == "..") return false;
    partStart = i + 1;
  }
  return true;
}

std::vector<unsigned char> EncodeArchiveHeaderAndTable(std::uint64_t totalBytes,
                                                       const std::vector<ArchiveEntry>& entries) {
  // The vector starts zeroed, which supplies the NUL padding of names and the reserved bytes that
  // the decoders insist on. Two entries take 32 + 2 * 128 = 288 bytes.
  std::vector<unsigned char> bytes(ArchiveDataOffset(entries.size()));
  std::memcpy(bytes.data(), kArchiveMagic, sizeof kArchiveMagic);
  PutU16(&bytes[kVersion], kArchiveVersion);
  PutU16(&bytes[kEntrySize], kArchiveEntryBytes);
  PutU64(&bytes[kTotalBytes], totalBytes);
  PutU32(&bytes[kEntryCount], static_cast<std::uint32_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    unsigned char* e = &bytes[ArchiveDataOffset(i)];
    // Copies without a length check: the caller must have passed the name through
    // IsValidEntryName, or a long one would run into the CRC at 0x64, which is byte 100.
    std::memcpy(e, entries[i].name.data(), entries[i].name.size());
    PutU32(e + kEntryCrc, entries[i].crc);
    PutU64(e + kEntryDataOffset, entries[i].offset);
    PutU64(e + kEntrySizeBytes, entries[i].size);
  }
  PutU32(&bytes[kTableCrc], ArchiveTableCrc(bytes));
  return bytes;
}

bool DecodeArchiveHeader(const unsigned char* bytes, ArchiveHeader& header) {
  if (std::memcmp(bytes, kArchiveMagic, sizeof kArchiveMagic) != 0 ||
      GetU16(bytes + kVersion) != kArchiveVersion ||
      GetU16(bytes + kEntrySize) != kArchiveEntryBytes ||
      !AllZero(bytes + kHeaderReserved, kArchiveHeaderBytes - kHeaderReserved))
    return false;
  header.totalBytes = GetU64(bytes + kTotalBytes);
  header.entryCount = GetU32(bytes + kEntryCount);
  header.tableCrc = GetU32(bytes + kTableCrc);
  return true;
}

bool DecodeArchiveEntry(const unsigned char* bytes, ArchiveEntry& entry) {
  const auto length =
      static_cast<std::size_t>(std::find(bytes, bytes + kArchiveNameBytes, 0) - bytes);
  entry.name.assign(reinterpret_cast<const char*>(bytes), length);
  // No NUL within the 100 bytes gives length 100, which is refused. The name is already assigned
  // when this fails, so the entry is usable only after true.
  if (length == kArchiveNameBytes || !AllZero(bytes + length, kArchiveNameBytes - length) ||
      !AllZero(bytes + kEntryReserved, kArchiveEntryBytes - kEntryReserved) ||
      !IsValidEntryName(entry.name))
    return false;
  entry.crc = GetU32(bytes + kEntryCrc);
  entry.offset = GetU64(bytes + kEntryDataOffset);
  entry.size = GetU64(bytes + kEntrySizeBytes);
  return true;
}

// Taken by value, so zeroing the CRC field leaves the caller's stored bytes as they were.
std::uint32_t ArchiveTableCrc(std::vector<unsigned char> headerAndTable) {
  PutU32(&headerAndTable[kTableCrc], 0);
  return Crc32Of(headerAndTable.data(), headerAndTable.size());
}

}  // namespace fbinst
