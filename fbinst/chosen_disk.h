#pragma once
#include <string>

#include "disk.h"

// The disk the user chose in the program's list, as the program saw it
// (core/disk_expectation.h, in kChosenDiskFileName beside the tool): a disk
// command refuses, before it opens the disk for writing, a device that no
// longer names that disk. Without the file (the tool run by hand) there is
// nothing to compare.
namespace fbinst {

Status CheckChosenDisk(IDiskSystem& disks, const std::string& device);

}  // namespace fbinst
