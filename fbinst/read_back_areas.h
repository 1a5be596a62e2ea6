#pragma once
#include <vector>

#include "disk_layout.h"
#include "write_verifier.h"

// What each command reads back after its writes (write_verifier.h): the
// sectors by which a disk boots and the system finds its files.
namespace fbinst {

// The MBR, the layout record, the FAT32 boot sector, FSInfo, the backup
// boot sector and the first sectors of both FATs.
std::vector<CheckedArea> FormatReadBackAreas(const DiskLayout& layout);

// For load and pack: the MBR and the whole boot area, its layout record,
// bookkeeping, primary and extended areas (of each, what was written).
std::vector<CheckedArea> BootAreaReadBackAreas();

}  // namespace fbinst
