/*
 * Runs one call of the tool, from its arguments to an exit code. The call is logged first, then
 * parsed; help and the listing are answered at once, while a disk command must pass the reason
 * file check and the disk check before its disk is opened and the command run. Outcomes other than
 * help leave through one function, which prints and records a failure.
 */
#include "tool.h"

#include <cstdio>
#include <memory>

#include "chosen_disk.h"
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

// A job's script runs its steps one after the other whatever each ends
// with: once one has failed, the reason file tells every later one, and it
// writes nothing.
Status RefuseAfterAFailedStep() {
  if (!ReasonFileExists()) return Status::Ok();
  return Status::Fail(ExitCode::kEarlierStepFailed,
                      "本次任务的前一步已失败，不再写入磁盘（原因见 fbinst.err 第一行）");
}

std::unique_ptr<IDiskSystem> Disks() {
  // Image files win when the environment names them; a null result falls through to the system's
  // disks.
  if (std::unique_ptr<IDiskSystem> images = ImageDiskSystem::FromEnvironment()) return images;
  return OpenSystemDisks();
}

}  // namespace

int RunTool(const std::vector<std::string>& args) {
  const std::unique_ptr<IDiskSystem> disks = Disks();
  return RunTool(args, *disks);
}

int RunTool(const std::vector<std::string>& args, IDiskSystem& disks) {
  LogCall(args);
  CommandLine command;
  if (Status parsed = ParseCommandLine(args, command); !parsed.ok()) return Finish(parsed);
  if (command.kind == CommandKind::kHelp) {
    std::fputs(kHelpText, stdout);
    return 0;
  }
  if (command.kind == CommandKind::kList) {
    std::string listing;
    const Status listed = ListDisks(disks, listing);
    WaitAsASlowDiskWould();
    // Whatever was listed is printed even when the listing failed; the reason then follows on
    // stderr.
    std::fputs(listing.c_str(), stdout);
    return Finish(listed);
  }
  // Help and the listing have returned by now, so both still work after a failed step.
  if (Status s = RefuseAfterAFailedStep(); !s.ok()) return Finish(s);
  if (Status s = CheckChosenDisk(disks, command.device); !s.ok()) return Finish(s);
  std::unique_ptr<IDisk> disk;
  if (Status opened = disks.Open(command.device, true, disk); !opened.ok()) return Finish(opened);
  WaitAsASlowDiskWould();
  return Finish(RunDiskCommand(command, *disk));
}

}  // namespace fbinst
