#pragma once
#include <cstdint>
#include <vector>

#include "disk.h"

// Checks, before a format, that a disk really holds what it reports. Cheap
// "expanded" sticks report more than their flash holds: writes past the real
// size wrap onto earlier sectors or vanish. The probe writes a pattern that
// names its own LBA into a few sectors, reads them back from the medium, and
// puts the sectors' old contents back, so the disk is left as it was.
namespace fbinst {

// The sectors a probe tests, ascending and distinct: LBA 0, every power of
// two below the sector count (a disk that wraps does so at a power of two,
// so two of them then land on one real sector), the first sector of each of
// 32 equal regions (writes that vanish past some point), and the last one.
std::vector<std::uint64_t> CapacityProbeSectors(std::uint64_t sectorCount);

// Runs the probe. A disk that does not read back what was written is
// refused with kFakeCapacity and a reason that says how much of it looks
// real: the largest probe sector below which every probe read back. Read,
// write and commit failures of the disk come back as they are.
Status ProbeCapacity(IDisk& disk);

}  // namespace fbinst
