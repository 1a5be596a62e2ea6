/*
 * Maps a linear sector number to the packed three-byte cylinder/head/sector form of a partition
 * entry, as a pure calculation without disk access.
 */
#include "geometry.h"

namespace fbinst {

std::array<unsigned char, 3> EncodeChs(std::uint64_t lba, Geometry geometry) {
  constexpr std::uint64_t kLastCylinder = 1023;
  const std::uint64_t perCylinder = std::uint64_t{geometry.heads} * geometry.sectorsPerTrack;
  std::uint64_t cylinder = lba / perCylinder;
  std::uint64_t head = lba / geometry.sectorsPerTrack % geometry.heads;
  std::uint64_t sector = lba % geometry.sectorsPerTrack + 1;
  if (cylinder > kLastCylinder) {
    cylinder = kLastCylinder;
    head = geometry.heads - 1;
    sector = geometry.sectorsPerTrack;
  }
  // On the ZIP geometry sector 2048 is cylinder 1, head 0, sector 1, giving the bytes 0, 1, 1.
  return {static_cast<unsigned char>(head),
          static_cast<unsigned char>(sector | ((cylinder >> 2) & 0xC0)),
          static_cast<unsigned char>(cylinder & 0xFF)};
}

}  // namespace fbinst
