/*
 * Builds an archive in two passes over the inputs, since the table stands ahead of the data and
 * needs every size and CRC first. The first pass fills the entries and adds up the offsets; the
 * second copies the bytes behind the encoded header and table. Both passes share one piece buffer.
 * Output goes to a ".partial" file that is renamed at the end.
 */
#include "archive_writer.h"

#include <cstdio>
#include <memory>

#include "archive_format.h"
#include "crc32.h"

namespace fbinst {
namespace {

constexpr std::size_t kPieceBytes = 1 << 20;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads the whole file, handing each piece to `take`; false on a read error.
template <typename Take>
bool ReadWhole(const std::string& path, std::vector<unsigned char>& piece, Take take) {
  File in(std::fopen(path.c_str(), "rb"));
  if (!in) return false;
  for (std::size_t got; (got = std::fread(piece.data(), 1, piece.size(), in.get())) > 0;)
    if (!take(got)) return false;
  return !std::ferror(in.get());
}

}  // namespace

std::string WriteArchive(const std::vector<ArchiveInput>& inputs, const std::string& output) {
  if (inputs.size() > kArchiveMaxEntries) return "more than 8000 files";
  std::vector<unsigned char> piece(kPieceBytes);
  std::vector<ArchiveEntry> entries;
  // Data starts behind the table, at 32 + 2 * 128 = 288 for two inputs. Once the loop has added
  // every size, the same variable is the archive's total length.
  std::uint64_t offset = ArchiveDataOffset(inputs.size());
  for (const ArchiveInput& input : inputs) {
    if (!IsValidEntryName(input.name)) return "not a valid entry name: " + input.name;
    ArchiveEntry entry;
    entry.name = input.name;
    entry.offset = offset;
    Crc32 crc;
    if (!ReadWhole(input.path, piece, [&](std::size_t got) {
          crc.Add(piece.data(), got);
          entry.size += got;
          return true;
        }))
      return "cannot read " + input.path;
    entry.crc = crc.Value();
    offset += entry.size;
    entries.push_back(entry);
  }

  const std::string partial = output + ".partial";
  File out(std::fopen(partial.c_str(), "wb"));
  if (!out) return "cannot create " + partial;
  const std::vector<unsigned char> head = EncodeArchiveHeaderAndTable(offset, entries);
  bool written = std::fwrite(head.data(), 1, head.size(), out.get()) == head.size();
  for (std::size_t i = 0; written && i < inputs.size(); ++i) {
    std::uint64_t copied = 0;
    // The recorded size must match what was copied, or all later offsets would be off.
    written = ReadWhole(inputs[i].path, piece, [&](std::size_t got) {
                copied += got;
                return std::fwrite(piece.data(), 1, got, out.get()) == got;
              }) &&
              copied == entries[i].size;  // a file that changed meanwhile
  }
  // fclose flushes buffered data and can fail, so its result counts. It stands before `written` so
  // that the file is closed even after an earlier failure, and release() keeps the deleter from
  // closing it again.
  written = std::fclose(out.release()) == 0 && written;
  if (!written || std::rename(partial.c_str(), output.c_str()) != 0) {
    std::remove(partial.c_str());
    return "cannot write " + output;
  }
  return "";
}

}  // namespace fbinst
