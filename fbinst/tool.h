#pragma once
#include <string>
#include <vector>

#include "disk.h"

// The whole tool behind main(): the arguments after the program name in,
// the exit code out (ExitCode in status.h). The disks are image files when
// FBINST_DISKS names them, else the system's.
namespace fbinst {

int RunTool(const std::vector<std::string>& args);
// The same on the given disks.
int RunTool(const std::vector<std::string>& args, IDiskSystem& disks);

}  // namespace fbinst
