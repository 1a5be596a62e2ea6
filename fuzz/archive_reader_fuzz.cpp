// Fuzz target: the archive reader on arbitrary files. Whatever the bytes,
// the check ends without a crash, an overrun or a leak; an archive it
// accepts has entries that cover its data exactly, and reading it again
// hands over exactly those bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fbinst/archive_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/dev/shm/archive-reader-fuzz-" + std::to_string(getpid()) + ".fba";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  fbinst::ArchiveIndex index;
  if (!fbinst::CheckArchive(path, index).ok()) return 0;
  std::uint64_t covered = fbinst::ArchiveDataOffset(index.entries.size());
  for (const fbinst::ArchiveEntry& entry : index.entries) {
    if (entry.offset != covered || !fbinst::IsValidEntryName(entry.name)) std::abort();
    covered += entry.size;
  }
  if (covered != size || index.header.totalBytes != size) std::abort();

  fbinst::ArchiveReader reader;
  if (!reader.Open(path).ok()) std::abort();
  std::uint64_t handed = 0;
  const fbinst::Status read = reader.ReadEntries([&](std::size_t, const unsigned char* bytes, std::size_t n) {
    if (n > 0 && !bytes) std::abort();
    handed += n;
    return fbinst::Status::Ok();
  });
  if (!read.ok() || handed != size - fbinst::ArchiveDataOffset(index.entries.size())) std::abort();
  return 0;
}
