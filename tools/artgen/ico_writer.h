#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

// One image of an icon: a square picture and the depth to store it at.
struct IconImage {
  int bits_per_pixel;  // 1, 4, 8 or 32
  Image picture;
};

// An .ico file holding the images in the order given, each as a DIB with
// its AND mask (none PNG-compressed). Pictures of 8 bits or fewer are
// mapped to the fixed palette of their depth; 32-bit ones keep their alpha.
// Pixels less than half opaque are transparent in the AND mask.
std::vector<uint8_t> encode_ico(const std::vector<IconImage>& images);
