#pragma once
#include "command_line.h"
#include "disk.h"

// A command on one opened disk. Each first plans everything in memory and
// refuses what it can before its first write, then writes in few large
// sequential pieces, then commits.
namespace fbinst {

Status RunDiskCommand(const CommandLine& command, IDisk& disk);

}  // namespace fbinst
