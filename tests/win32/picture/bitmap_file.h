/*
 * Builds a bitmap file in memory, 54 bytes of headers followed by the pixel rows.
 */
#pragma once
#include <cstdint>
#include <cstring>

#include "gif_builder.h"

// An uncompressed 24-bit bitmap file, every pixel grey 0x808080.
inline gif_builder::Bytes Bitmap(int width, int height) {
  // Rows are padded to a multiple of four bytes: a width of 3 gives 9 bytes, and (9 + 3) & ~3
  // makes 12.
  const int rowBytes = (width * 3 + 3) & ~3;
  const int pixelBytes = rowBytes * height;
  gif_builder::Bytes out(54 + pixelBytes, 0x80);
  auto put32 = [&out](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  std::memset(out.data(), 0, 54);
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  out[26] = 1;   // planes
  out[28] = 24;  // bits per pixel
  put32(34, pixelBytes);
  return out;
}
