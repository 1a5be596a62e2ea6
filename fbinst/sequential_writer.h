#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "disk.h"
#include "disk_layout.h"

// Writes a stream of bytes to consecutive sectors of an area in pieces of
// kWritePieceBytes, so that a disk sees few large sequential writes. The
// last sector is padded with zeros. Nothing beyond the area is written.
namespace fbinst {

constexpr std::size_t kWritePieceBytes = 1 << 20;

class SequentialWriter {
 public:
  SequentialWriter(IDisk& disk, Area area);

  Status Append(const void* data, std::size_t bytes);
  Status AppendZeros(std::uint64_t bytes);
  // Writes what is buffered, padded to a whole sector.
  Status Finish();
  std::uint64_t BytesAppended() const { return m_appended; }

 private:
  Status Room(std::uint64_t bytes) const;
  Status Flush();

  IDisk& m_disk;
  Area m_area;
  std::uint64_t m_nextLba;
  std::uint64_t m_appended = 0;
  // Not zeroed: the system's pages are touched only as they are filled, so
  // a small write costs no megabyte of page faults.
  std::unique_ptr<unsigned char[]> m_piece;
  std::size_t m_filled = 0;
};

}  // namespace fbinst
