/*
 * Lays out a master boot record in memory and decodes fields from one; the disk itself is read and
 * written by the callers. BuildMbr starts from a zeroed sector and fills separate byte ranges at
 * the offsets of mbr.h, which the readers share. DiskIdOf and PartitionAt decode whatever bytes
 * they are given, so their results mean something only for a sector that passes HasBootSignature.
 */
#include "mbr.h"

#include <algorithm>

#include "byte_order.h"

namespace fbinst {

namespace {

constexpr std::size_t kPartitionEntryBytes = 16;

void PutEntry(Sector& mbr, int index, bool active, unsigned char type, const Area& partition,
              Geometry geometry) {
  unsigned char* entry = &mbr[kPartitionTableOffset + index * kPartitionEntryBytes];
  entry[0] = active ? 0x80 : 0x00;
  const auto first = EncodeChs(partition.lba, geometry);
  // The entry holds the last sector itself, not the one after it, so the partition must not be
  // empty.
  const auto last = EncodeChs(partition.EndLba() - 1, geometry);
  std::copy(first.begin(), first.end(), entry + 1);
  entry[4] = type;
  std::copy(last.begin(), last.end(), entry + 5);
  // Start and length have 32 bits each in the table; the casts drop higher bits silently, so
  // larger areas must be refused before this.
  PutU32(entry + 8, static_cast<std::uint32_t>(partition.lba));
  PutU32(entry + 12, static_cast<std::uint32_t>(partition.sectors));
}

}  // namespace

Sector BuildMbr(const unsigned char* bootCode, std::size_t bootCodeBytes, std::uint32_t diskId,
                const Area& partition, Geometry geometry, const Area& esp) {
  Sector mbr{};
  // Longer code is cut at 0x1B8, where the disk id begins; after shorter code the zeros remain.
  std::copy_n(bootCode, std::min(bootCodeBytes, kBootCodeBytes), mbr.begin());
  PutU32(&mbr[kDiskIdOffset], diskId);
  // Active: the partition a BIOS-era loader would boot.
  PutEntry(mbr, 0, true, kFat32LbaPartitionType, partition, geometry);
  if (esp.sectors != 0) PutEntry(mbr, 1, false, kEfiSystemPartitionType, esp, geometry);
  mbr[kBootSignatureOffset] = 0x55;
  mbr[kBootSignatureOffset + 1] = 0xAA;
  return mbr;
}

bool HasBootSignature(const Sector& sector) {
  return sector[kBootSignatureOffset] == 0x55 && sector[kBootSignatureOffset + 1] == 0xAA;
}

std::uint32_t DiskIdOf(const Sector& mbr) { return GetU32(&mbr[kDiskIdOffset]); }

PartitionEntry PartitionAt(const Sector& mbr, int index) {
  const unsigned char* entry = &mbr[kPartitionTableOffset + index * kPartitionEntryBytes];
  return {entry[0] == 0x80, entry[4], GetU32(entry + 8), GetU32(entry + 12)};
}

}  // namespace fbinst
