#pragma once
#include <string>

#include "disk.h"

// `-l`: one line per disk the backend offers, in the listing format the
// program reads ("%s: %lu (%d%c)%s", " *" on a disk with our boot layout).
namespace fbinst {

bool CarriesBootLayout(IDisk& disk);
Status ListDisks(IDiskSystem& disks, std::string& listing);

}  // namespace fbinst
