#pragma once
#include <cstdint>
#include <vector>

#include "fbinst/status.h"
#include "fbinst/windows/device_calls.h"

namespace fbinst {

// What the tool learns of a disk before it opens it for reading or writing.
struct DiskFacts {
  DWORD sectorBytes = 0;
  std::uint64_t bytes = 0;
};

// Ok when the disk is one a user may prepare: it exists, is not one of
// systemDisks, sits on USB, SD, MMC or IEEE 1394 or has removable media,
// has a medium in it, and has 512-byte sectors. Otherwise the refusal, with
// its reason. The listing offers exactly the disks this accepts, and every
// command is refused on any other, so that the tool by itself never writes
// an internal disk.
Status ProbePreparableDisk(IDeviceCalls& calls, int disk, const std::vector<int>& systemDisks,
                           DiskFacts& facts);

}  // namespace fbinst
