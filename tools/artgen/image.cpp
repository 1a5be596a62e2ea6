/*
 * Paints turn a canvas position into a colour, and the drawing methods ask them for it pixel by
 * pixel. Filling and outlining overwrite pixels, while compositing blends through a mask by alpha;
 * both skip whatever falls outside the picture. Gradients use integer rounding, blending uses
 * doubles.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace {

int lerp(int from, int to, int num, int den) {
  // Doubling makes den the half unit to add. Division truncates towards zero, so that half takes
  // the sign of scaled: from 5 to 0 at 1/2 gives (-10 - 2) / 4 = -3, hence 2. den must be
  // positive.
  const int scaled = 2 * (to - from) * num;
  const int half_away = scaled >= 0 ? den : -den;
  return from + (scaled + half_away) / (2 * den);
}

uint8_t to_byte(double value) {
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Rgba mix(Rgba from, Rgba to, int num, int den) {
  return {static_cast<uint8_t>(lerp(from.r, to.r, num, den)),
          static_cast<uint8_t>(lerp(from.g, to.g, num, den)),
          static_cast<uint8_t>(lerp(from.b, to.b, num, den)),
          static_cast<uint8_t>(lerp(from.a, to.a, num, den))};
}

Paint solid(Rgba colour) {
  return [colour](int, int) { return colour; };
}

Paint vertical_gradient(int first_row, Rgba first, int last_row, Rgba last) {
  return [=](int, int y) {
    // The clamp needs first_row <= last_row. When they are equal the numerator is 0, and the
    // denominator's floor of 1 prevents a division by zero.
    const int row = std::clamp(y, first_row, last_row);
    return mix(first, last, row - first_row, std::max(1, last_row - first_row));
  };
}

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Image::fill(const Rect& area, const Paint& paint) {
  for (int y = std::max(0, area.top); y < std::min(height_, area.bottom()); ++y)
    for (int x = std::max(0, area.left); x < std::min(width_, area.right()); ++x)
      at(x, y) = paint(x, y);
}

void Image::outline(const Rect& area, const Paint& paint) {
  fill({area.left, area.top, area.width, 1}, paint);
  fill({area.left, area.bottom() - 1, area.width, 1}, paint);
  fill({area.left, area.top, 1, area.height}, paint);
  fill({area.right() - 1, area.top, 1, area.height}, paint);
}

void Image::composite(int left, int top, const CoverageMask& mask, const Paint& paint) {
  for (int my = 0; my < mask.height; ++my) {
    for (int mx = 0; mx < mask.width; ++mx) {
      const int x = left + mx, y = top + my;
      const uint8_t coverage = mask.at(mx, my);
      if (coverage == 0 || x < 0 || y < 0 || x >= width_ || y >= height_) continue;
      const Rgba src = paint(x, y);
      Rgba& dst = at(x, y);
      const double sa = src.a / 255.0 * coverage / 255.0;
      const double da = dst.a / 255.0;
      // Source-over for straight alpha: colours are weighted by alpha, then divided by the
      // resulting alpha. Opaque white at coverage 128 over a transparent pixel stays white and
      // gets alpha 128.
      const double out_a = sa + da * (1 - sa);
      if (out_a <= 0) continue;
      auto channel = [&](uint8_t s, uint8_t d) { return to_byte((s * sa + d * da * (1 - sa)) / out_a); };
      dst = {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), to_byte(out_a * 255)};
    }
  }
}
