/*
 * Runs one disk command as plan, write, commit, each step only after the one before succeeded. The
 * plan object carries everything from the planning step to the writing step, and the first failure
 * is returned as it is.
 */
#include "disk_command.h"

#include "format_step.h"
#include "load_step.h"
#include "pack_step.h"

namespace fbinst {
namespace {

Status Format(IDisk& disk, LayoutKind layout) {
  FormatPlan plan;
  if (Status s = PlanFormat(disk, layout, plan); !s.ok()) return s;
  if (Status s = WriteFormat(disk, plan); !s.ok()) return s;
  // The command succeeds only if the commit does, since writes may still sit in caches until then.
  return disk.Commit();
}

Status Load(IDisk& disk, const std::string& archivePath) {
  LoadPlan plan;
  if (Status s = PlanLoad(disk, archivePath, plan); !s.ok()) return s;
  if (Status s = WriteLoad(disk, plan); !s.ok()) return s;
  return disk.Commit();
}

Status Pack(IDisk& disk) {
  PackPlan plan;
  if (Status s = PlanPack(disk, plan); !s.ok()) return s;
  if (Status s = WritePack(disk, plan); !s.ok()) return s;
  return disk.Commit();
}

}  // namespace

Status RunDiskCommand(const CommandLine& command, IDisk& disk) {
  switch (command.kind) {
    case CommandKind::kFormat:
      return Format(disk, command.layout);
    case CommandKind::kLoad:
      return Load(disk, command.archivePath);
    case CommandKind::kPack:
      return Pack(disk);
    default:
      // Listing and help need no opened disk, so they are refused here.
      return Status::Fail(ExitCode::kUsage, kUsageLine);
  }
}

}  // namespace fbinst
