// fbar-maker FOLDER ARCHIVE: turns a folder into an archive in our format.
// Every regular file below FOLDER becomes an entry named by its path
// relative to FOLDER, with '/' between the parts, in byte order of the
// names, so that the same folder always gives the same archive.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "archive_writer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fbar-maker FOLDER ARCHIVE\n");
    return 2;
  }
  const fs::path folder = argv[1];
  std::vector<fbinst::ArchiveInput> inputs;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file())
      inputs.push_back({it->path().lexically_relative(folder).generic_string(), it->path().string()});
  }
  if (error) {
    std::fprintf(stderr, "fbar-maker: cannot read %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  std::sort(inputs.begin(), inputs.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  const std::string failure = fbinst::WriteArchive(inputs, argv[2]);
  if (!failure.empty()) {
    std::fprintf(stderr, "fbar-maker: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
