#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Straight (not premultiplied) colour with alpha; 255 is opaque.
struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba& other) const {
    return r == other.r && g == other.g && b == other.b && a == other.a;
  }
};

constexpr Rgba kTransparent{0, 0, 0, 0};

// `from` moved num/den of the way towards `to`, rounded to the nearest value.
Rgba mix(Rgba from, Rgba to, int num, int den);

// A rectangle of whole pixels; right and bottom are exclusive.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
};

// How much of each pixel a shape or a text run covers, 0 to 255.
struct CoverageMask {
  int width = 0, height = 0;
  std::vector<uint8_t> values;
  uint8_t at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
};

// The colour to lay down at a canvas pixel.
using Paint = std::function<Rgba(int x, int y)>;
Paint solid(Rgba colour);
// Interpolates per row between the two rows given and keeps the end colours
// beyond them.
Paint vertical_gradient(int first_row, Rgba first, int last_row, Rgba last);

// Top-down picture of straight-alpha pixels.
class Image {
 public:
  Image(int width, int height, Rgba fill = kTransparent);

  int width() const { return width_; }
  int height() const { return height_; }
  const Rgba& at(int x, int y) const { return pixels_[index(x, y)]; }
  Rgba& at(int x, int y) { return pixels_[index(x, y)]; }

  // Replaces the pixels of `area` (clipped to the picture).
  void fill(const Rect& area, const Paint& paint);
  // Replaces the 1-pixel ring just inside `area`.
  void outline(const Rect& area, const Paint& paint);
  // Lays `paint` over the picture through `mask`, whose top-left corner goes
  // to (left, top); the paint is asked in picture coordinates.
  void composite(int left, int top, const CoverageMask& mask, const Paint& paint);

 private:
  size_t index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

  int width_, height_;
  std::vector<Rgba> pixels_;
};
