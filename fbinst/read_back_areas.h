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

}  // namespace fbinst
