#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "disk.h"
#include "disk_layout.h"
#include "fat16_volume.h"
#include "status.h"

// The files that load puts into the EFI system partition, laid out on its
// FAT16 volume: the subdirectories' clusters first, then each file's data
// from a cluster boundary, one after the other in the order given, every
// chain contiguous. Names are short (8.3) names, as UEFI firmware and
// every FAT driver read them without long-name entries; a part written
// wholly in lower case gets the lower-case flag that Windows sets.
namespace fbinst {

struct EspFile {
  std::string path;  // below the volume's root, parts separated by '/'
  std::uint64_t size = 0;
};

struct EspContents {
  // Both FATs, the root directory and the subdirectories' clusters: the
  // volume's sectors from its first FAT on.
  std::vector<unsigned char> metadata;
  // Where the files' data lies, each file padded to whole clusters.
  Area fileData;
};

// Refuses a name that is not a short name, a path that is both a file and
// a directory or is given twice, and files that do not fit the volume.
// No files give an empty volume: its label alone.
Status PlanEspContents(const Fat16Params& volume, const std::vector<EspFile>& files,
                       EspContents& contents);

// Writes the metadata: both FATs, the root directory, the subdirectories.
Status WriteEspMetadata(IDisk& disk, const Fat16Params& volume, const EspContents& contents);

// The zeros that follow a file's data up to the end of its last cluster.
std::uint64_t EspFilePadding(const Fat16Params& volume, std::uint64_t fileBytes);

}  // namespace fbinst
