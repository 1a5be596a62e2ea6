/*
 * Writes a picture in file order into one ByteWriter: both headers, blue-green-red rows from the
 * last to the first, then padding. The size check comes before any output, so the padding count at
 * the end cannot fall below zero.
 */
#include "bmp_writer.h"

#include <stdexcept>

#include "byte_writer.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int32_t kPixelsPerMetreAt96Dpi = 3780;

}  // namespace

std::vector<uint8_t> encode_bmp24(const Image& image, std::size_t resource_size) {
  // Rows end on a four-byte boundary: 131 pixels need 393 bytes and take 396.
  const uint32_t stride = (static_cast<uint32_t>(image.width()) * 3 + 3) & ~3u;
  const uint32_t pixel_bytes = stride * static_cast<uint32_t>(image.height());
  if (kInfoHeaderSize + pixel_bytes > resource_size)
    throw std::runtime_error("bitmap does not fit its resource size");

  ByteWriter out;
  out.text("BM");
  out.u32(kFileHeaderSize + static_cast<uint32_t>(resource_size));
  out.u32(0);  // reserved
  out.u32(kFileHeaderSize + kInfoHeaderSize);

  out.u32(kInfoHeaderSize);
  out.i32(image.width());
  out.i32(image.height());  // positive: bottom-up
  out.u16(1);               // planes
  out.u16(24);
  out.u32(0);  // BI_RGB
  out.u32(pixel_bytes);
  out.i32(kPixelsPerMetreAt96Dpi);
  out.i32(kPixelsPerMetreAt96Dpi);
  out.u32(0);  // colours used: none, no table
  out.u32(0);  // colours important

  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& p = image.at(x, y);
      out.u8(p.b), out.u8(p.g), out.u8(p.r);
    }
    out.zeros(stride - static_cast<uint32_t>(image.width()) * 3);
  }
  // A 94 x 28 picture needs 40 + 284 * 28 = 7992 bytes, so a resource size of 7994 leaves two zero
  // bytes here.
  out.zeros(kFileHeaderSize + resource_size - out.size());
  return out.take();
}
