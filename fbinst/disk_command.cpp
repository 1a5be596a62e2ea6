#include "disk_command.h"

#include "format_step.h"

namespace fbinst {
namespace {

Status Format(IDisk& disk, LayoutKind layout) {
  FormatPlan plan;
  if (Status s = PlanFormat(disk, layout, plan); !s.ok()) return s;
  if (Status s = WriteFormat(disk, plan); !s.ok()) return s;
  return disk.Commit();
}

}  // namespace

Status RunDiskCommand(const CommandLine& command, IDisk& disk) {
  switch (command.kind) {
    case CommandKind::kFormat:
      return Format(disk, command.layout);
    default:
      return Status::Fail(ExitCode::kUsage, kUsageLine);
  }
}

}  // namespace fbinst
