/*
 * Packs square pictures into an icon file: a directory, then one headerless bitmap per picture in
 * the same order. The bitmaps are encoded first, because the directory in front of them has to
 * state their lengths and offsets. Up to 8 bits per pixel, colours are matched to a standard
 * palette and transparency survives only in the one-bit mask; at 32 bits the alpha is stored as
 * well.
 */
#include "ico_writer.h"

#include <stdexcept>

#include "byte_writer.h"
#include "palette.h"

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kDirectoryHeaderSize = 6;
constexpr uint32_t kDirectoryEntrySize = 16;

// Rows are rounded up to whole 32-bit units: 48 pixels at 1 bit take 8 bytes, 16 pixels take 4.
uint32_t row_bytes(int width, int bits_per_pixel) {
  return ((static_cast<uint32_t>(width) * bits_per_pixel + 31) / 32) * 4;
}

// The mask knows only on and off, so alpha 127 counts as transparent and 128 as opaque.
bool masked_out(const Rgba& pixel) { return pixel.a < 128; }

// BITMAPINFOHEADER, colour table, XOR rows and AND rows, all bottom-up.
std::vector<uint8_t> encode_dib(const IconImage& icon) {
  const Image& picture = icon.picture;
  const int size = picture.width();
  const int bpp = icon.bits_per_pixel;
  const uint32_t colour_row = row_bytes(size, bpp), mask_row = row_bytes(size, 1);
  const std::vector<Rgba> palette = bpp <= 8 ? standard_palette(bpp) : std::vector<Rgba>{};

  ByteWriter out;
  out.u32(kInfoHeaderSize);
  out.i32(size);
  out.i32(2 * size);  // colour rows and mask rows together
  out.u16(1);
  out.u16(bpp);
  out.u32(0);  // BI_RGB
  out.u32((colour_row + mask_row) * size);
  out.zeros(16);  // resolution, colours used (full table), colours important
  for (const Rgba& c : palette) out.u8(c.b), out.u8(c.g), out.u8(c.r), out.u8(0);

  for (int y = size - 1; y >= 0; --y) {
    uint32_t bits = 0;
    int bit_count = 0;
    for (int x = 0; x < size; ++x) {
      const Rgba& p = picture.at(x, y);
      if (bpp == 32) {
        out.u8(p.b), out.u8(p.g), out.u8(p.r), out.u8(p.a);
        continue;
      }
      // The leftmost pixel ends up in the highest bits. Depths of 1, 4 and 8 divide a byte evenly,
      // so the count meets 8 exactly.
      bits = (bits << bpp) | (masked_out(p) ? 0 : nearest_index(palette, p));
      if ((bit_count += bpp) == 8) out.u8(bits), bits = 0, bit_count = 0;
    }
    // A row that ends inside a byte has its last pixels moved up to the high bits.
    if (bit_count != 0) out.u8(bits << (8 - bit_count));
    // Fills the row up to its stored length: 48 pixels at 1 bit wrote 6 bytes of 8, so two zeros
    // follow.
    out.zeros(colour_row - (static_cast<uint32_t>(size) * bpp + 7) / 8);
  }
  for (int y = size - 1; y >= 0; --y) {
    for (uint32_t byte = 0; byte < mask_row; ++byte) {
      unsigned bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = static_cast<int>(byte) * 8 + bit;
        // A set bit means transparent. Columns past the width count as set, and testing them first
        // keeps at() inside the picture.
        bits = (bits << 1) | (x >= size || masked_out(picture.at(x, y)));
      }
      out.u8(bits);
    }
  }
  return out.take();
}

}  // namespace

std::vector<uint8_t> encode_ico(const std::vector<IconImage>& images) {
  std::vector<std::vector<uint8_t>> dibs;
  for (const IconImage& icon : images) {
    // The size has to fit the directory's single byte, where 0 stands for 256.
    if (icon.picture.width() != icon.picture.height() || icon.picture.width() > 256)
      throw std::invalid_argument("icon images are square and at most 256 pixels");
    dibs.push_back(encode_dib(icon));
  }

  ByteWriter out;
  out.u16(0);  // reserved
  out.u16(1);  // icon, not cursor
  out.u16(static_cast<unsigned>(images.size()));
  // The first bitmap follows the whole directory: with 13 images it starts at 6 + 16 * 13 = 214.
  uint32_t offset = kDirectoryHeaderSize + kDirectoryEntrySize * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = images[i].picture.width();
    const int bpp = images[i].bits_per_pixel;
    out.u8(size == 256 ? 0 : size);
    out.u8(size == 256 ? 0 : size);
    out.u8(bpp < 8 ? 1u << bpp : 0);  // colour count, 0 when 256 or more
    out.u8(0);
    out.u16(1);  // planes
    out.u16(bpp);
    out.u32(static_cast<uint32_t>(dibs[i].size()));
    out.u32(offset);
    offset += static_cast<uint32_t>(dibs[i].size());
  }
  for (const auto& dib : dibs) out.append(dib);
  return out.take();
}
