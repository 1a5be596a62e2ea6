/*
 * Builds the fixed palettes and maps colours onto them by the smallest squared RGB distance. Entry
 * order matters, since stored pixels are indices into it.
 */
#include "palette.h"

#include <stdexcept>

std::vector<Rgba> standard_palette(int bits_per_pixel) {
  switch (bits_per_pixel) {
    case 1:
      return {{0, 0, 0}, {255, 255, 255}};
    case 4:
      return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
              {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
              {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
              {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    case 8: {
      std::vector<Rgba> palette;
      // Blue varies fastest, so a cube colour sits at 36r + 6g + b.
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b)
            palette.push_back({static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51), static_cast<uint8_t>(b * 51)});
      for (int k = 1; k <= 40; ++k) {
        // Divides by 41 with rounding, giving greys from 6 to 249; black and white are already in
        // the cube. 216 + 40 fills all 256 entries.
        const auto level = static_cast<uint8_t>((k * 255 + 20) / 41);
        palette.push_back({level, level, level});
      }
      return palette;
    }
  }
  throw std::invalid_argument("no palette for this depth");
}

uint8_t nearest_index(const std::vector<Rgba>& palette, Rgba colour) {
  size_t best = 0;
  int best_distance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int dr = palette[i].r - colour.r, dg = palette[i].g - colour.g, db = palette[i].b - colour.b;
    const int distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the first of equal entries; -1 marks that none has been measured
    // yet.
    if (best_distance < 0 || distance < best_distance) best = i, best_distance = distance;
  }
  return static_cast<uint8_t>(best);
}
