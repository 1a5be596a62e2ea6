/*
 * Reads an archive strictly forward through one open file: Open takes the header and table and
 * leaves the position at the first data byte, and ReadEntries goes on from there. Open must
 * therefore have succeeded first, and the data can be streamed once per reader. Sizes and offsets
 * are proven consistent in Open, so ReadEntries can trust them and needs no seeking. CheckArchive
 * runs both steps with a sink that discards the bytes.
 */
#include "archive_reader.h"

#include <algorithm>
#include <memory>
#include <set>

#include "crc32.h"

namespace fbinst {
namespace {

constexpr std::size_t kReadPieceBytes = 1 << 20;

}  // namespace

ArchiveReader::~ArchiveReader() {
  if (m_file) std::fclose(m_file);
}

Status ArchiveReader::Damaged(const std::string& what) const {
  return Status::Fail(ExitCode::kBadArchive, "归档文件损坏（" + what + "）：" + m_path);
}

Status ArchiveReader::Open(const std::string& path) {
  m_path = path;
  m_file = std::fopen(path.c_str(), "rb");
  if (!m_file) return Status::Fail(ExitCode::kBadArchive, "无法打开归档文件：" + path);

  std::vector<unsigned char>& bytes = m_index.headerAndTable;
  bytes.resize(kArchiveHeaderBytes);
  if (std::fread(bytes.data(), 1, bytes.size(), m_file) != bytes.size() ||
      !DecodeArchiveHeader(bytes.data(), m_index.header))
    return Status::Fail(ExitCode::kBadArchive, "不是本工具的归档文件：" + path);
  const ArchiveHeader& header = m_index.header;
  // Checked before the table is allocated, because the count is still unverified here: 8000
  // entries keep the block at 32 + 8000 * 128 = 1,024,032 bytes.
  if (header.entryCount > kArchiveMaxEntries) return Damaged("条目数超出 8000");
  const std::uint64_t dataOffset = ArchiveDataOffset(header.entryCount);
  if (dataOffset > header.totalBytes) return Damaged("条目表超出总长度");

  // Growing the vector keeps the 32 header bytes already read, so the CRC below runs over header
  // and table together.
  bytes.resize(dataOffset);
  const std::size_t tableBytes = bytes.size() - kArchiveHeaderBytes;  // 0 for an empty archive
  if (std::fread(bytes.data() + kArchiveHeaderBytes, 1, tableBytes, m_file) != tableBytes)
    return Damaged("条目表不完整");
  if (ArchiveTableCrc(bytes) != header.tableCrc) return Damaged("头部和条目表的校验和不符");

  // The entries cover the data one after the other, up to the total length.
  std::uint64_t next = dataOffset;
  std::set<std::string> names;
  m_index.entries.resize(header.entryCount);
  for (std::size_t i = 0; i < header.entryCount; ++i) {
    ArchiveEntry& entry = m_index.entries[i];
    if (!DecodeArchiveEntry(&bytes[ArchiveDataOffset(i)], entry)) return Damaged("条目名无效");
    if (!names.insert(entry.name).second) return Damaged("条目名重复：" + entry.name);
    // `next` never exceeds totalBytes, so the subtraction cannot wrap. With one entry and a total
    // of 200, next is 160 and a size above 40 is refused.
    if (entry.offset != next || entry.size > header.totalBytes - next)
      return Damaged("条目位置不符：" + entry.name);
    next += entry.size;
  }
  if (next != header.totalBytes) return Damaged("总长度与条目不符");
  return Status::Ok();
}

Status ArchiveReader::ReadEntries(const Sink& sink) {
  // Not zeroed: only as much of it is touched as the largest entry fills.
  const std::unique_ptr<unsigned char[]> piece(new unsigned char[kReadPieceBytes]);
  for (std::size_t i = 0; i < m_index.entries.size(); ++i) {
    const ArchiveEntry& entry = m_index.entries[i];
    Crc32 crc;
    for (std::uint64_t left = entry.size; left > 0;) {
      const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadPieceBytes));
      if (std::fread(piece.get(), 1, part, m_file) != part) return Damaged("文件不完整");
      crc.Add(piece.get(), part);
      // The sink gets these bytes before the entry's CRC is known; only the later call with null
      // tells it that they were right.
      if (Status s = sink(i, piece.get(), part); !s.ok()) return s;
      left -= part;
    }
    if (crc.Value() != entry.crc) return Damaged("条目的校验和不符：" + entry.name);
    if (Status s = sink(i, nullptr, 0); !s.ok()) return s;
  }
  // fgetc returns EOF at the end of the file and on a read error alike, so ferror has to tell the
  // two apart.
  if (std::fgetc(m_file) != EOF) return Damaged("文件比总长度长");
  if (std::ferror(m_file)) return Damaged("读取失败");
  return Status::Ok();
}

Status CheckArchive(const std::string& path, ArchiveIndex& index) {
  ArchiveReader reader;
  if (Status s = reader.Open(path); !s.ok()) return s;
  if (Status s = reader.ReadEntries(
          [](std::size_t, const unsigned char*, std::size_t) { return Status::Ok(); });
      !s.ok())
    return s;
  // Assigned only after every check, so a failure leaves the caller's index untouched.
  index = reader.Index();
  return Status::Ok();
}

}  // namespace fbinst
