#include "list_step.h"

#include <cstdio>

#include "core/tool_interface.h"
#include "device_name.h"
#include "boot_layout.h"

namespace fbinst {

bool CarriesBootLayout(IDisk& disk) {
  BootLayoutState state;
  return ReadBootLayout(disk, state).ok();
}

Status ListDisks(IDiskSystem& disks, std::string& listing) {
  std::vector<int> numbers;
  if (Status s = disks.ListDisks(numbers); !s.ok()) return s;
  for (const int number : numbers) {
    std::unique_ptr<IDisk> disk;
    if (Status s = disks.Open(DiskName(number), false, disk); !s.ok()) {
      // One disk that cannot be read leaves the others listed.
      std::fprintf(stderr, "fbinst: %s\n", s.reason.c_str());
      continue;
    }
    listing += FormatListingLine(number, disk->SectorCount(), CarriesBootLayout(*disk)) + "\n";
  }
  return Status::Ok();
}

}  // namespace fbinst
