// gifinfo FILE: shows how the frame splitter cuts a picture file, to check
// artwork. Exits non-zero only when the file cannot be read.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <vector>

#include "gif_report.h"

namespace {

bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  unsigned char chunk[64 * 1024];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: gifinfo FILE\n";
    return 2;
  }
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(argv[1], bytes)) {
    std::cerr << "gifinfo: cannot read " << argv[1] << '\n';
    return 1;
  }
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    std::cerr << "gifinfo: " << argv[1] << " is too large for a picture stream\n";
    return 1;
  }
  WriteGifReport(bytes.data(), static_cast<std::uint32_t>(bytes.size()), std::cout);
  return 0;
}
