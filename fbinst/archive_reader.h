#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "archive_format.h"
#include "status.h"

// Reads an archive from its file front to back, in bounded memory: first
// its header and table, all checked, then each entry's bytes in pieces,
// each entry's CRC-32 checked at its end, and last that the file ends where
// the header says.
namespace fbinst {

struct ArchiveIndex {
  ArchiveHeader header;
  std::vector<ArchiveEntry> entries;
  std::vector<unsigned char> headerAndTable;  // as stored, for the disk's bookkeeping
};

class ArchiveReader {
 public:
  ArchiveReader() = default;
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;
  ~ArchiveReader();

  // Opens the file and reads and checks its header and table.
  Status Open(const std::string& path);
  const ArchiveIndex& Index() const { return m_index; }

  // Hands every entry's bytes to `sink` in pieces, in table order (the
  // entry's index, the bytes, their count), and then, once its CRC-32 is
  // found right, calls it once more with no bytes (null, 0), also for an
  // empty entry. A failing sink stops the read.
  using Sink = std::function<Status(std::size_t, const unsigned char*, std::size_t)>;
  Status ReadEntries(const Sink& sink);

 private:
  Status Damaged(const std::string& what) const;

  std::FILE* m_file = nullptr;
  std::string m_path;
  ArchiveIndex m_index;
};

// Opens the archive and reads it through once: every check, no use.
Status CheckArchive(const std::string& path, ArchiveIndex& index);

}  // namespace fbinst
