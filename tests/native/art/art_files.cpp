/*
 * Loads art files whole and decodes little-endian numbers from their bytes. The bitmap reader
 * rejects a short file or a wrong signature, but copies the other header fields unjudged, so that
 * tests can check them. Pixel lookup works from those copied fields and the raw bytes, and its
 * checked access throws when they point past the end.
 */
#include "art_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace art {

std::vector<uint8_t> read_file(const std::string& name) {
  std::ifstream in(std::string(ART_DIR) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint16_t le16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

uint32_t le32(const std::vector<uint8_t>& bytes, size_t at) {
  return le16(bytes, at) | static_cast<uint32_t>(le16(bytes, at + 2)) << 16;
}

Bitmap read_bitmap(const std::string& name) {
  Bitmap bmp{read_file(name), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto& f = bmp.file;
  // 54 bytes cover both headers, so the field reads below stay inside the file.
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') throw std::runtime_error(name + " is not a bitmap file");
  bmp.declared_file_size = le32(f, 2);
  bmp.pixel_offset = le32(f, 10);
  bmp.header_size = le32(f, 14);
  bmp.width = static_cast<int32_t>(le32(f, 18));
  bmp.height = static_cast<int32_t>(le32(f, 22));
  bmp.planes = le16(f, 26);
  bmp.bits_per_pixel = le16(f, 28);
  bmp.compression = le32(f, 30);
  bmp.colours_used = le32(f, 46);
  return bmp;
}

Colour Bitmap::at(int x, int y) const {
  if (bits_per_pixel != 24 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height)
    throw std::out_of_range("pixel outside a 24-bit bottom-up bitmap");
  // Rows are padded to a multiple of 4 bytes: 131 pixels take 393 bytes, stored as 396.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  const size_t at = pixel_offset + stride * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x) * 3;
  // The file stores blue first, hence the reversed order.
  return {file.at(at + 2), file.at(at + 1), file.at(at)};
}

}  // namespace art
