#pragma once
#include <cstdint>
#include <cstring>

#include "byte_order.h"

// One 32-byte entry of a FAT directory, as FAT12, FAT16 and FAT32 share it.
namespace fbinst {

constexpr std::size_t kFatDirectoryEntryBytes = 32;
constexpr unsigned char kFatAttributeLabel = 0x08;
constexpr unsigned char kFatAttributeDirectory = 0x10;
constexpr unsigned char kFatAttributeArchive = 0x20;

struct FatDirectoryEntry {
  const char* shortName = nullptr;  // 11 characters, blank-padded, no dot
  unsigned char attribute = 0;
  unsigned char caseFlags = 0;  // the parts of the short name shown in lower case
  std::uint32_t firstCluster = 0;
  std::uint32_t size = 0;  // of a file; 0 for a directory
  std::uint16_t date = 0;  // created, last accessed and last written
  std::uint16_t time = 0;  // created and last written
};

inline void PutFatDirectoryEntry(unsigned char* at, const FatDirectoryEntry& entry) {
  std::memcpy(at, entry.shortName, 11);
  at[0x0B] = entry.attribute;
  at[0x0C] = entry.caseFlags;
  for (const std::size_t field : {0x0Eu, 0x16u}) PutU16(at + field, entry.time);
  for (const std::size_t field : {0x10u, 0x12u, 0x18u}) PutU16(at + field, entry.date);
  PutU16(at + 0x14, static_cast<std::uint16_t>(entry.firstCluster >> 16));
  PutU16(at + 0x1A, static_cast<std::uint16_t>(entry.firstCluster));
  PutU32(at + 0x1C, entry.size);
}

}  // namespace fbinst
