#pragma once
#include <memory>

#include "disk.h"

// The system's own disks: on Windows \\.\PhysicalDriveN, defined by the
// Windows disk backend. The tool uses them unless FBINST_DISKS names image
// files.
namespace fbinst {

std::unique_ptr<IDiskSystem> OpenSystemDisks();

}  // namespace fbinst
