#pragma once
#include <string>
#include <vector>

// Writes an archive in our format from files on disk, streaming each file
// twice (once for its CRC-32, once to copy it), so memory stays small
// whatever the files' size. A build-time tool: its messages are English.
namespace fbinst {

struct ArchiveInput {
  std::string name;  // the entry's name, see IsValidEntryName
  std::string path;
};

// Empty on success, else what went wrong. The archive appears under
// `output` only when complete.
std::string WriteArchive(const std::vector<ArchiveInput>& inputs, const std::string& output);

}  // namespace fbinst
