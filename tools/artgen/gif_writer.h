#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

// One image of an animation, in colour indices of the global table.
struct GifFrame {
  Rect area;                     // where it lies on the logical screen
  std::vector<uint8_t> indices;  // area.width * area.height, row by row
  int delay_centiseconds;
  int disposal;  // 1: leave in place, 2: restore to background
};

struct GifAnimation {
  int width, height;           // logical screen
  std::vector<Rgba> palette;   // global colour table, 2 to 256 entries, a power of two
  int background_index;
  int transparent_index;       // used by every frame
  int loop_count;              // 0: forever
  std::vector<GifFrame> frames;
};

// A GIF89a stream: header, logical screen with the global colour table, the
// NETSCAPE2.0 looping extension, then per frame a graphic control extension
// and an image without local colour table, and the trailer.
std::vector<uint8_t> encode_gif(const GifAnimation& animation);
