#include "disk_command.h"

#include <utility>

#include "capacity_probe.h"
#include "format_step.h"
#include "load_step.h"
#include "pack_step.h"
#include "read_back_areas.h"
#include "write_verifier.h"

namespace fbinst {
namespace {

// Writes through a wrapper that then reads back from the medium what went
// into the areas.
template <typename Writes>
Status WriteAndReadBack(IDisk& disk, std::vector<CheckedArea> areas, Writes writes) {
  WriteVerifier verifier(disk, std::move(areas));
  if (Status s = writes(verifier); !s.ok()) return s;
  return verifier.Verify();
}

Status Format(IDisk& disk, LayoutKind layout) {
  FormatPlan plan;
  if (Status s = PlanFormat(disk, layout, plan); !s.ok()) return s;
  if (Status s = ProbeCapacity(disk); !s.ok()) return s;
  return WriteAndReadBack(disk, FormatReadBackAreas(plan.layout),
                          [&](IDisk& verified) { return WriteFormat(verified, plan); });
}

Status Load(IDisk& disk, const std::string& archivePath) {
  LoadPlan plan;
  if (Status s = PlanLoad(disk, archivePath, plan); !s.ok()) return s;
  return WriteAndReadBack(disk, BootAreaReadBackAreas(),
                          [&](IDisk& verified) { return WriteLoad(verified, plan); });
}

Status Pack(IDisk& disk) {
  PackPlan plan;
  if (Status s = PlanPack(disk, plan); !s.ok()) return s;
  return WriteAndReadBack(disk, BootAreaReadBackAreas(),
                          [&](IDisk& verified) { return WritePack(verified, plan); });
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
      return Status::Fail(ExitCode::kUsage, kUsageLine);
  }
}

}  // namespace fbinst
