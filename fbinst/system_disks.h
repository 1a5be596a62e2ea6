#pragma once
#include <memory>

#include "disk.h"

namespace fbinst {

// The system's own disks: defined by the backend of the platform the tool is
// built for.
std::unique_ptr<IDiskSystem> OpenSystemDisks();

}  // namespace fbinst
