/*
 * Supplies the archive tests with expected bytes and with real files to work on. BuildArchive lays
 * the contents out and leaves the header and table to the encoder; tests compare its result with a
 * written archive, or damage a copy and store it through ScratchFolder to be checked from disk.
 */
#pragma once
// Archives for the tool's native tests, built in memory from named
// contents, and a private scratch folder that goes away with the test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fbinst/archive_format.h"
#include "fbinst/crc32.h"

using NamedContent = std::pair<std::string, std::string>;

inline std::vector<unsigned char> BuildArchive(const std::vector<NamedContent>& files) {
  std::vector<fbinst::ArchiveEntry> entries;
  // The data starts behind the header and table, whose length depends on the number of entries.
  // After the loop the same variable holds the total size. An empty content does not move it, so
  // the next entry gets the same offset.
  std::uint64_t offset = fbinst::ArchiveDataOffset(files.size());
  for (const auto& [name, content] : files) {
    entries.push_back({name, offset, content.size(), fbinst::Crc32Of(content.data(), content.size())});
    offset += content.size();
  }
  std::vector<unsigned char> archive = fbinst::EncodeArchiveHeaderAndTable(offset, entries);
  for (const auto& file : files) archive.insert(archive.end(), file.second.begin(), file.second.end());
  return archive;
}

class ScratchFolder {
 public:
  // Must be created inside a running test, since the folder is named after it.
  ScratchFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes that run side by side apart.
    std::string name = "fbinst-" + std::string(test->test_suite_name()) + "-" + test->name() +
                       "-" + std::to_string(::getpid());
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised tests
    m_path = std::filesystem::temp_directory_path() / name;
    // Clears what an interrupted run may have left under the same name.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~ScratchFolder() { std::filesystem::remove_all(m_path); }

  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    const std::filesystem::path file = m_path / name;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is written out
    // before its path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }
  std::string Write(const std::string& name, const std::string& text) const {
    return Write(name, std::vector<unsigned char>(text.begin(), text.end()));
  }
  std::vector<unsigned char> Read(const std::string& name) const {
    std::ifstream in(m_path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};
