#pragma once
#include <string>

#include "archive_reader.h"
#include "boot_layout.h"
#include "disk.h"
#include "esp_files.h"

// `load`: puts an archive's files into the boot area by their names:
// `core.img` into the primary area with its block list pointed at itself,
// `mbr.bin` into the bookkeeping sectors for pack, every file under `esp/`
// into the EFI system partition under the rest of its name, every other
// file into a ustar archive at the start of the extended area. The data
// partition is not touched.
namespace fbinst {

constexpr char kBootCodeEntry[] = "mbr.bin";
constexpr char kCoreImageEntry[] = "core.img";
constexpr char kEspEntryPrefix[] = "esp/";
// In the core image's first sector, the 64-bit start of the block list
// that loads the rest of it: the sector after the first.
constexpr std::size_t kCoreImageBlockListStart = 0x1F4;

struct LoadPlan {
  std::string archivePath;
  BootLayoutState disk;
  ArchiveIndex archive;
  EspContents esp;       // the archive's files under esp/
  EspContents emptyEsp;  // the volume as format leaves it
  // Written anew, so that a partition another tool reformatted since gets
  // the volume its FATs and directories are laid out for.
  std::vector<unsigned char> espBootSector;
  LayoutRecord loaded;  // the record once everything is written
};

// Checks the disk's layout and the whole archive (every CRC, the length)
// and that each part fits its area; writes nothing.
Status PlanLoad(IDisk& disk, const std::string& archivePath, LoadPlan& plan);

// Clears the record's loaded state, streams the archive into the areas,
// writes the bookkeeping and sets the loaded state last.
Status WriteLoad(IDisk& disk, const LoadPlan& plan);

}  // namespace fbinst
