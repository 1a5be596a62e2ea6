#pragma once
#include <string>
#include <vector>

#include "disk_layout.h"
#include "status.h"

// The command lines the tool accepts, exactly those of the job scripts and
// the listing, plus --help. Anything else is refused before any disk is
// opened.
namespace fbinst {

enum class CommandKind { kList, kHelp, kFormat, kLoad, kPack };

struct CommandLine {
  CommandKind kind = CommandKind::kHelp;
  std::string device;                      // format, load, pack
  LayoutKind layout = LayoutKind::kPlain;  // format
  std::string archivePath;                 // load
};

extern const char kUsageLine[];
extern const char kHelpText[];

// Refuses any other command line with kUsage and a reason that names what
// it did not accept (the first argument that is wrong, or what is missing),
// then the usage line.
Status ParseCommandLine(const std::vector<std::string>& args, CommandLine& command);

}  // namespace fbinst
