/*
 * Converts the layout record between its struct and one disk sector. Encoding starts from a zeroed
 * sector, fills in fields at fixed offsets and seals them with a checksum; decoding accepts a
 * sector only if signature, checksum, version, kind and area positions all match, and otherwise
 * returns nothing. The area positions come from constants and not from the struct, so they serve
 * as a check that reader and writer share one layout.
 */
#include "layout_record.h"

#include <cstring>

#include "byte_order.h"
#include "crc32.h"

namespace fbinst {
namespace {

constexpr char kSignature[8] = {'F', 'B', 'L', 'A', 'Y', 'O', 'U', 'T'};
// Version 2 added the EFI system partition.
constexpr std::uint32_t kRecordVersion = 2;
// The checksum fills the last four bytes of the sector and covers everything before them, unused
// zero bytes included.
constexpr std::size_t kCrcOffset = kSectorSize - 4;

// These offsets are the on-disk format: a moved or added field needs a new kRecordVersion, or
// existing records would be misread. kEspLba follows the 4-byte kArchiveCrc at 0x54, so the 64-bit
// fields from there on are not 8-byte aligned.
enum Offset : std::size_t {
  kVersion = 0x08,
  kKind = 0x0C,  // 1 USB-HDD, 2 USB-ZIP
  kPrimaryLba = 0x10,
  kPrimarySectors = 0x18,
  kExtendedLba = 0x20,
  kExtendedSectors = 0x28,
  kDataLba = 0x30,
  kLoaded = 0x38,
  kKeptCodeBytes = 0x3C,
  kCoreImageBytes = 0x40,
  kBootFilesBytes = 0x48,
  kArchiveCrc = 0x50,
  kEspLba = 0x54,
  kEspSectors = 0x5C,
  kEspFilesBytes = 0x64,
};

}  // namespace

Sector EncodeLayoutRecord(const LayoutRecord& record) {
  Sector sector{};
  std::memcpy(sector.data(), kSignature, sizeof kSignature);
  PutU32(&sector[kVersion], kRecordVersion);
  PutU32(&sector[kKind], record.kind == LayoutKind::kUsbZip ? 2 : 1);
  PutU64(&sector[kPrimaryLba], kPrimaryArea.lba);
  PutU64(&sector[kPrimarySectors], kPrimaryArea.sectors);
  PutU64(&sector[kExtendedLba], kExtendedArea.lba);
  PutU64(&sector[kExtendedSectors], kExtendedArea.sectors);
  PutU64(&sector[kDataLba], record.dataLba);
  PutU32(&sector[kLoaded], record.loaded ? 1 : 0);
  PutU32(&sector[kKeptCodeBytes], record.bootCodeBytes);
  PutU64(&sector[kCoreImageBytes], record.coreImageBytes);
  PutU64(&sector[kBootFilesBytes], record.bootFilesBytes);
  PutU32(&sector[kArchiveCrc], record.archiveCrc);
  PutU64(&sector[kEspLba], kEspArea.lba);
  PutU64(&sector[kEspSectors], kEspArea.sectors);
  PutU64(&sector[kEspFilesBytes], record.espFilesBytes);
  // Must stay last, since a field set afterwards would not be in the checksum and decoding would
  // refuse the record.
  PutU32(&sector[kCrcOffset], Crc32Of(sector.data(), kCrcOffset));
  return sector;
}

std::optional<LayoutRecord> DecodeLayoutRecord(const Sector& sector) {
  if (std::memcmp(sector.data(), kSignature, sizeof kSignature) != 0 ||
      GetU32(&sector[kCrcOffset]) != Crc32Of(sector.data(), kCrcOffset) ||
      GetU32(&sector[kVersion]) != kRecordVersion)
    return std::nullopt;
  // The areas are those of this version; a record that says otherwise was
  // not written by it.
  const std::uint32_t kind = GetU32(&sector[kKind]);
  if ((kind != 1 && kind != 2) || GetU64(&sector[kPrimaryLba]) != kPrimaryArea.lba ||
      GetU64(&sector[kPrimarySectors]) != kPrimaryArea.sectors ||
      GetU64(&sector[kExtendedLba]) != kExtendedArea.lba ||
      GetU64(&sector[kExtendedSectors]) != kExtendedArea.sectors ||
      GetU64(&sector[kEspLba]) != kEspArea.lba || GetU64(&sector[kEspSectors]) != kEspArea.sectors)
    return std::nullopt;
  LayoutRecord record;
  record.kind = kind == 2 ? LayoutKind::kUsbZip : LayoutKind::kUsbHdd;
  record.dataLba = GetU64(&sector[kDataLba]);
  // Only the exact value 1 counts as loaded.
  record.loaded = GetU32(&sector[kLoaded]) == 1;
  record.bootCodeBytes = GetU32(&sector[kKeptCodeBytes]);
  record.coreImageBytes = GetU64(&sector[kCoreImageBytes]);
  record.bootFilesBytes = GetU64(&sector[kBootFilesBytes]);
  record.archiveCrc = GetU32(&sector[kArchiveCrc]);
  record.espFilesBytes = GetU64(&sector[kEspFilesBytes]);
  return record;
}

}  // namespace fbinst
