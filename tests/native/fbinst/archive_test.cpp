// The archive format: what the maker writes reads back, and every kind of
// damage is caught before anything is used.

#include <gtest/gtest.h>

#include <cstdlib>

#include "archive_fixture.h"
#include "fbinst/archive_reader.h"
#include "fbinst/archive_writer.h"

using fbinst::ExitCode;

namespace {

// Listed in name order, with a name inside folders and an empty content among them. The maker's
// test relies on that order when it compares its output with this table.
const std::vector<NamedContent> kFiles = {
    {"boot/grub/grub.cfg", "menuentry x {}\n"},
    {"core.img", std::string(1536, 'c')},
    {"empty", ""},
    {"mbr.bin", std::string(440, 'm')},
};

// For tests that need only the status; the index is dropped.
fbinst::Status Check(const std::string& path) {
  fbinst::ArchiveIndex index;
  return fbinst::CheckArchive(path, index);
}

}  // namespace

TEST(Archive, TheMakersArchiveReadsBackEntryByEntry) {
  ScratchFolder scratch;
  std::vector<fbinst::ArchiveInput> inputs;
  for (const auto& [name, content] : kFiles) inputs.push_back({name, scratch.Write("in/" + name, content)});
  // An empty text means success; otherwise the assertion prints the text returned.
  ASSERT_EQ(fbinst::WriteArchive(inputs, (scratch.Path() / "a.fba").string()), "");
  EXPECT_EQ(scratch.Read("a.fba"), BuildArchive(kFiles)) << "the format as documented";

  fbinst::ArchiveReader reader;
  ASSERT_TRUE(reader.Open((scratch.Path() / "a.fba").string()).ok());
  std::vector<std::string> contents(kFiles.size());
  std::vector<int> ends(kFiles.size());
  ASSERT_TRUE(reader
                  .ReadEntries([&](std::size_t i, const unsigned char* bytes, std::size_t n) {
                    // A call with no bytes marks the end of entry i. Contents are appended, so an
                    // entry may arrive in several pieces, and the empty entry gets nothing but its
                    // end call.
                    if (n == 0) ++ends[i];
                    contents[i].append(reinterpret_cast<const char*>(bytes), n);
                    return fbinst::Status::Ok();
                  })
                  .ok());
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    EXPECT_EQ(reader.Index().entries[i].name, kFiles[i].first);
    EXPECT_EQ(contents[i], kFiles[i].second);
    EXPECT_EQ(ends[i], 1) << "each entry's end is told once, the empty one's too";
  }
}

TEST(Archive, AnArchiveOfNoEntriesIsJustItsHeader) {
  ScratchFolder scratch;
  const std::vector<unsigned char> empty = BuildArchive({});
  // With no table and no data, the header's 32 bytes are the whole file.
  ASSERT_EQ(empty.size(), 32u);
  fbinst::ArchiveIndex index;
  ASSERT_TRUE(fbinst::CheckArchive(scratch.Write("empty.fba", empty), index).ok());
  EXPECT_TRUE(index.entries.empty());
}

TEST(Archive, AnyChangedByteAMissingByteOrAnExtraByteIsCaught) {
  ScratchFolder scratch;
  const std::vector<unsigned char> good = BuildArchive(kFiles);
  ASSERT_TRUE(Check(scratch.Write("good.fba", good)).ok());
  for (std::size_t at = 0; at < good.size(); ++at) {
    std::vector<unsigned char> bad = good;
    // Flips the lowest bit of one byte at a time in a fresh copy, so header, table and contents
    // are each covered to the last byte.
    bad[at] ^= 0x01;
    const fbinst::Status status = Check(scratch.Write("bad.fba", bad));
    // An assertion, so the first byte that slips through ends the test instead of repeating the
    // message for those after it.
    ASSERT_EQ(status.code, ExitCode::kBadArchive) << "byte " << at << " changed";
  }
  // One byte short of the whole, one byte short of the 32-byte header, and an empty file.
  for (const std::size_t length : {good.size() - 1, std::size_t{31}, std::size_t{0}}) {
    const std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<long>(length));
    EXPECT_EQ(Check(scratch.Write("cut.fba", cut)).code, ExitCode::kBadArchive) << length;
  }
  // The original bytes are all intact here, so only the file's length can give the extra one away.
  std::vector<unsigned char> longer = good;
  longer.push_back(0);
  EXPECT_EQ(Check(scratch.Write("long.fba", longer)).code, ExitCode::kBadArchive);
  // A file that cannot be found gives the same code as a damaged one.
  EXPECT_EQ(Check((scratch.Path() / "missing.fba").string()).code, ExitCode::kBadArchive);
}

TEST(Archive, TablesThatLieAboutTheirEntriesAreRefused) {
  ScratchFolder scratch;
  // Each archive has a right table CRC: the table itself is wrong.
  auto withEntries = [](std::vector<fbinst::ArchiveEntry> entries, std::uint64_t total,
                        std::size_t dataBytes) {
    std::vector<unsigned char> bytes = fbinst::EncodeArchiveHeaderAndTable(total, entries);
    // Fills the data area with zero bytes, as many as the case needs to match its stated total, so
    // the file's length is not what gives the lie away.
    bytes.resize(bytes.size() + dataBytes, 0);
    return bytes;
  };
  // Where the data of a two-entry archive has to begin.
  const std::uint64_t data = fbinst::ArchiveDataOffset(2);
  // The right CRC for each four-byte entry of zeroes, so a content mismatch cannot be the reason
  // for a refusal.
  const std::uint32_t zeroCrc = fbinst::Crc32Of("\0\0\0\0", 4);
  // In the gap case the first entry ends at data + 4 but the second starts at data + 5; in the
  // overlap it starts at data + 3. The size past the end is 2^64 - 1: added to data + 4 in 64 bits
  // it wraps to data + 3, below the total, so a check on the plain sum would miss it. The last
  // total, 16, is smaller than the header itself.
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"a gap", withEntries({{"a", data, 4, zeroCrc}, {"b", data + 5, 4, zeroCrc}}, data + 9, 9)},
      {"an overlap", withEntries({{"a", data, 4, zeroCrc}, {"b", data + 3, 4, zeroCrc}}, data + 7, 7)},
      {"a duplicate name", withEntries({{"a", data, 4, zeroCrc}, {"a", data + 4, 4, zeroCrc}}, data + 8, 8)},
      {"a size past the end", withEntries({{"a", data, 4, zeroCrc}, {"b", data + 4, ~0ull, zeroCrc}}, data + 8, 8)},
      {"an absolute name", withEntries({{"/a", data, 4, zeroCrc}, {"b", data + 4, 4, zeroCrc}}, data + 8, 8)},
      {"a parent part", withEntries({{"a/../b", data, 4, zeroCrc}, {"b", data + 4, 4, zeroCrc}}, data + 8, 8)},
      {"a total before the table's end", withEntries({}, 16, 0)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Check(scratch.Write("lie.fba", c.bytes)).code, ExitCode::kBadArchive) << c.what;
}

TEST(Archive, EntryNamesAreThoseAUstarArchiveTakes) {
  for (const char* good : {"a", "boot/grub/grub.cfg", "x.y-z_1", "a b"})
    EXPECT_TRUE(fbinst::IsValidEntryName(good)) << good;
  // Empty names, empty parts, "." and ".." parts, backslashes, control characters and non-ASCII
  // bytes are refused. The length limit lies between 99 and 100 characters.
  for (const std::string& bad : {std::string(), std::string("/a"), std::string("a/"),
                                std::string("a//b"), std::string("./a"), std::string("a/.."),
                                std::string("a\\b"), std::string("a\tb"), std::string("\xC3\xA4"),
                                std::string(100, 'n')})
    EXPECT_FALSE(fbinst::IsValidEntryName(bad)) << bad;
  EXPECT_TRUE(fbinst::IsValidEntryName(std::string(99, 'n')));
}

TEST(ArchiveMaker, TurnsAFolderIntoAnArchiveInNameOrder) {
  ScratchFolder scratch;
  // Written in another order than kFiles, so the comparison below holds only if the maker sorts
  // the names.
  scratch.Write("in/mbr.bin", std::string(440, 'm'));
  scratch.Write("in/boot/grub/grub.cfg", "menuentry x {}\n");
  scratch.Write("in/core.img", std::string(1536, 'c'));
  scratch.Write("in/empty", "");
  // FBAR_MAKER is a string literal that joins its neighbours at compile time. The single quotes
  // keep a path with blanks in one piece for the shell.
  const std::string command = std::string("'" FBAR_MAKER "' '") + (scratch.Path() / "in").string() +
                              "' '" + (scratch.Path() / "out.fba").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(scratch.Read("out.fba"), BuildArchive(kFiles));

  // One character over the limit, which makes the maker fail on the name alone.
  scratch.Write("bad/" + std::string(100, 'n'), "x");
  const std::string refused = std::string("'" FBAR_MAKER "' '") + (scratch.Path() / "bad").string() +
                              "' '" + (scratch.Path() / "bad.fba").string() + "' 2>/dev/null";
  EXPECT_NE(std::system(refused.c_str()), 0) << "a name too long for the format";
  // A failed run leaves neither the archive nor its partial file behind.
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "bad.fba"));
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "bad.fba.partial"));
}
