#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The bytes of a file the tests read, such as the committed busy
// animation; empty when it cannot be read.
inline std::vector<unsigned char> ReadFixtureFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
}
