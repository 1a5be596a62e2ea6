#pragma once
#include <string>
#include <vector>

#include "disk_layout.h"

// The command lines the tool accepts, exactly those of the job scripts and
// the listing, plus --help. Anything else is refused before any disk is
// opened.
namespace fbinst {

enum class CommandKind { kList, kHelp, kFormat, kLoad, kPack };

struct CommandLine {
  CommandKind kind = CommandKind::kHelp;
  std::string device;       // format, load, pack
  LayoutKind layout = LayoutKind::kPlain;  // format
  std::string archivePath;  // load
};

extern const char kUsageLine[];
extern const char kHelpText[];

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& command);

}  // namespace fbinst
