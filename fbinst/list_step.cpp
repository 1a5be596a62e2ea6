#include "list_step.h"

#include <cstdio>

#include "boot_layout.h"
#include "core/tool_interface.h"
#include "device_name.h"

namespace fbinst {

bool CarriesBootLayout(IDisk& disk) {
  BootLayoutState state;
  return ReadBootLayout(disk, state).ok();
}

Status ListDisks(IDiskSystem& disks, std::string& listing) {
  std::vector<int> numbers;
  if (Status s = disks.ListDisks(numbers); !s.ok()) return s;
  Status refusedForRights = Status::Ok();
  for (const int number : numbers) {
    std::unique_ptr<IDisk> disk;
    if (Status s = disks.Open(DiskName(number), false, disk); !s.ok()) {
      // One disk that cannot be read leaves the others listed; a missing
      // right is the listing's own failure, since it keeps every disk out.
      if (s.code == ExitCode::kAccessDenied) {
        refusedForRights = s;
      } else {
        std::fprintf(stderr, "fbinst: %s\n", s.reason.c_str());
      }
      continue;
    }
    listing += FormatListingLine(number, disk->SectorCount(), CarriesBootLayout(*disk)) + "\n";
  }
  return refusedForRights;
}

}  // namespace fbinst
