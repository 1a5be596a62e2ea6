#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

// The fixed palette used for icon images of 1, 4 or 8 bits per pixel: black
// and white; the 16 colours of the Windows default palette; a 6 x 6 x 6
// colour cube followed by 40 greys.
std::vector<Rgba> standard_palette(int bits_per_pixel);

// Index of the palette entry nearest to `colour` (alpha ignored); the first
// of equally near entries wins.
uint8_t nearest_index(const std::vector<Rgba>& palette, Rgba colour);
