#pragma once
#include "disk.h"
#include "layout_record.h"
#include "mbr.h"

// What load and pack find on a disk, and whether it carries our boot
// layout: a valid layout record at LBA 1 and an MBR whose data partition
// still starts where the record says, followed by the EFI system partition
// (a table rewritten since by another tool means the layout is gone).
namespace fbinst {

struct BootLayoutState {
  Sector mbr{};
  LayoutRecord record;
};

// Refuses with kNoLayout a disk without our boot layout.
Status ReadBootLayout(IDisk& disk, BootLayoutState& state);

}  // namespace fbinst
