#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image.h"

// A Windows bitmap file of `image`: file header, BITMAPINFOHEADER, no colour
// table, 24 bits per pixel, uncompressed, rows stored bottom-up; alpha is
// dropped. `resource_size` is the size the bitmap must have as a resource,
// which is the file without its 14-byte file header; the pixel rows are
// followed by zero bytes up to it. Throws when the pixels need more.
std::vector<uint8_t> encode_bmp24(const Image& image, std::size_t resource_size);
