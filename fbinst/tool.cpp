#include "tool.h"

#include <cstdio>
#include <memory>

#include "command_line.h"
#include "disk_command.h"
#include "image_disks.h"
#include "list_step.h"
#include "reason_file.h"
#include "system_disks.h"
#include "test_hooks.h"

namespace fbinst {
namespace {

int Finish(const Status& status) {
  if (!status.ok()) {
    std::fprintf(stderr, "fbinst: %s\n", status.reason.c_str());
    AppendReason(status.reason);
  }
  return static_cast<int>(status.code);
}

std::unique_ptr<IDiskSystem> Disks() {
  if (std::unique_ptr<IDiskSystem> images = ImageDiskSystem::FromEnvironment()) return images;
  return OpenSystemDisks();
}

}  // namespace

int RunTool(const std::vector<std::string>& args) {
  LogCall(args);
  CommandLine command;
  if (Status parsed = ParseCommandLine(args, command); !parsed.ok()) return Finish(parsed);
  if (command.kind == CommandKind::kHelp) {
    std::fputs(kHelpText, stdout);
    return 0;
  }
  const std::unique_ptr<IDiskSystem> disks = Disks();
  if (command.kind == CommandKind::kList) {
    std::string listing;
    const Status listed = ListDisks(*disks, listing);
    std::fputs(listing.c_str(), stdout);
    return Finish(listed);
  }
  std::unique_ptr<IDisk> disk;
  if (Status opened = disks->Open(command.device, true, disk); !opened.ok()) return Finish(opened);
  WaitAsASlowDiskWould();
  return Finish(RunDiskCommand(command, *disk));
}

}  // namespace fbinst
