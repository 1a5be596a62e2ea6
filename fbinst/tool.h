#pragma once
#include <string>
#include <vector>

// The whole tool behind main(): the arguments after the program name in,
// the exit code out (ExitCode in status.h).
namespace fbinst {

int RunTool(const std::vector<std::string>& args);

}  // namespace fbinst
