#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// The bytes of a file of res/art; throws when it cannot be read.
std::vector<uint8_t> read_file(const std::string& name);

uint16_t le16(const std::vector<uint8_t>& bytes, size_t at);
uint32_t le32(const std::vector<uint8_t>& bytes, size_t at);

struct Colour {
  uint8_t r, g, b;
  bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Colour& o) const { return !(*this == o); }
  bool greenish() const { return g > r + 20 && g > b + 20; }
  bool near_white() const { return r >= 200 && g >= 200 && b >= 200; }
  int luminance() const { return (299 * r + 587 * g + 114 * b) / 1000; }
};

constexpr Colour kWhite{255, 255, 255};

// A rectangle by its first and last column and row, both inclusive.
struct Span {
  int left, top, right, bottom;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool on_edge(int x, int y) const { return contains(x, y) && (x == left || x == right || y == top || y == bottom); }
};

// A Windows bitmap file as its headers describe it.
struct Bitmap {
  std::vector<uint8_t> file;
  uint32_t declared_file_size, pixel_offset;
  uint32_t header_size;
  int32_t width, height;  // height > 0: rows stored bottom-up
  uint16_t planes, bits_per_pixel;
  uint32_t compression, colours_used;

  // The pixel at (x, y) counted from the top-left; 24-bit bottom-up only.
  Colour at(int x, int y) const;
};

Bitmap read_bitmap(const std::string& name);

}  // namespace art
