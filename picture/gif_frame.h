#pragma once
#include <cstdint>

struct IPicture;  // the platform's picture interface; only its pointer is held

// One frame of an animated GIF as the control plays it: the picture made
// from the frame's stand-alone stream and where, how long and how it stays
// on the logical screen. Seven 32-bit fields in a 32-bit build.
struct GifFrame {
  IPicture* picture = nullptr;  // one owned reference
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t delay = 0;  // hundredths of a second; -1 when the frame has no
                           // graphic control extension
  std::int32_t disposal = 0;  // disposal method, 0 to 7
};
