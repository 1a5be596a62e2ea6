#pragma once
#include <string>

#include "disk.h"

// `-l`: one line per disk the backend offers, in the listing format the
// program reads ("%s: %lu (%d%c)%s", " *" on a disk with our boot layout).
// A disk the system refuses to open for lack of rights is left out, and the
// listing then ends with that refusal.
namespace fbinst {

bool CarriesBootLayout(IDisk& disk);
Status ListDisks(IDiskSystem& disks, std::string& listing);

}  // namespace fbinst
