/*
 * Collects appended bytes in one buffer and writes it to the next sectors whenever it is full.
 * Each append is checked against the area as a whole before a byte is taken, so a refused one
 * changes nothing. Finish belongs after the last append, since its zero padding would otherwise
 * end up inside the stream.
 */
#include "sequential_writer.h"

#include <algorithm>
#include <cstring>

namespace fbinst {

SequentialWriter::SequentialWriter(IDisk& disk, Area area)
    : m_disk(disk),
      m_area(area),
      m_nextLba(area.lba),
      m_piece(new unsigned char[kWritePieceBytes]) {}

Status SequentialWriter::Room(std::uint64_t bytes) const {
  // m_appended includes bytes still in the buffer, so they count against the area as well; filling
  // it exactly is allowed.
  if (m_appended + bytes > m_area.sectors * kSectorSize)
    return Status::Fail(ExitCode::kArchiveTooLarge, "写入的数据超出了磁盘上留给它的区域");
  return Status::Ok();
}

Status SequentialWriter::Append(const void* data, std::size_t bytes) {
  if (Status room = Room(bytes); !room.ok()) return room;
  const auto* from = static_cast<const unsigned char*>(data);
  while (bytes > 0) {
    const std::size_t part = std::min(bytes, kWritePieceBytes - m_filled);
    std::memcpy(&m_piece[m_filled], from, part);
    m_filled += part;
    m_appended += part;
    from += part;
    bytes -= part;
    if (m_filled == kWritePieceBytes)
      if (Status written = Flush(); !written.ok()) return written;
  }
  return Status::Ok();
}

Status SequentialWriter::AppendZeros(std::uint64_t bytes) {
  if (Status room = Room(bytes); !room.ok()) return room;
  while (bytes > 0) {
    const std::size_t part =
        static_cast<std::size_t>(std::min<std::uint64_t>(bytes, kWritePieceBytes - m_filled));
    std::memset(&m_piece[m_filled], 0, part);
    m_filled += part;
    m_appended += part;
    bytes -= part;
    if (m_filled == kWritePieceBytes)
      if (Status written = Flush(); !written.ok()) return written;
  }
  return Status::Ok();
}

Status SequentialWriter::Flush() {
  // Rounds up to whole sectors: 700 buffered bytes take 2 sectors of 512, with 324 zeros after
  // them. A full piece needs no padding.
  const std::size_t sectors = (m_filled + kSectorSize - 1) / kSectorSize;
  if (sectors == 0) return Status::Ok();
  std::memset(&m_piece[m_filled], 0, sectors * kSectorSize - m_filled);
  Status written = m_disk.Write(m_nextLba, sectors, m_piece.get());
  // Position and buffer move on even if the write failed, so a caller has to stop at the first
  // error; appending further would leave a gap.
  m_nextLba += sectors;
  m_filled = 0;
  return written;
}

Status SequentialWriter::Finish() { return Flush(); }

}  // namespace fbinst
