#include "busy_animation.h"

namespace {

constexpr int kWidth = 120, kHeight = 18;
constexpr int kFrameCount = 20;
constexpr int kDelayCentiseconds = 7;
constexpr int kDisposalLeave = 1, kDisposalRestoreBackground = 2;

// The trough holds everything that moves; frames between the first and the
// last repaint only it. The first and the last frame cover the whole screen,
// so that the last one's restore-to-background clears all of it.
constexpr Rect kTrough{0, 2, 115, 14};
constexpr int kSmallSquares = 8, kSmallSize = 8, kSmallPitch = 13, kSmallLeft = 8, kSmallTop = 5;
constexpr int kBigSize = 12, kBigTop = 3, kBigFirstLeft = 1, kBigLastLeft = 102;

// Colour indices of the global table.
enum Colour : uint8_t {
  kTroughFill,
  kTroughEdge,
  kSmallFill,
  kSmallEdge,
  kBigFill,
  kBigEdge,
  kBigLight,
  kClear = 28,  // the transparent index, also the screen's background
};
constexpr int kPaletteSize = 32;

std::vector<Rgba> palette() {
  std::vector<Rgba> colours(kPaletteSize, Rgba{0, 0, 0});
  colours[kTroughFill] = {252, 254, 250};
  colours[kTroughEdge] = {176, 218, 164};
  colours[kSmallFill] = {194, 234, 176};
  colours[kSmallEdge] = {150, 206, 132};
  colours[kBigFill] = {56, 150, 50};
  colours[kBigEdge] = {26, 102, 28};
  colours[kBigLight] = {112, 192, 92};
  colours[kClear] = {255, 255, 255};
  return colours;
}

class IndexCanvas {
 public:
  IndexCanvas() : pixels_(kWidth * kHeight, kClear) {}

  void fill(const Rect& r, uint8_t colour) {
    for (int y = r.top; y < r.bottom(); ++y)
      for (int x = r.left; x < r.right(); ++x) pixels_[y * kWidth + x] = colour;
  }
  // A filled square with a 1-pixel edge of another colour.
  void box(const Rect& r, uint8_t edge, uint8_t inside) {
    fill(r, edge);
    fill({r.left + 1, r.top + 1, r.width - 2, r.height - 2}, inside);
  }
  void set(int x, int y, uint8_t colour) { pixels_[y * kWidth + x] = colour; }

  std::vector<uint8_t> crop(const Rect& r) const {
    std::vector<uint8_t> out;
    for (int y = r.top; y < r.bottom(); ++y)
      out.insert(out.end(), pixels_.begin() + y * kWidth + r.left, pixels_.begin() + y * kWidth + r.right());
    return out;
  }

 private:
  std::vector<uint8_t> pixels_;
};

IndexCanvas draw_screen(int big_left) {
  IndexCanvas canvas;
  canvas.box(kTrough, kTroughEdge, kTroughFill);
  for (int x : {kTrough.left, kTrough.right() - 1})  // clipped corners round the trough off
    for (int y : {kTrough.top, kTrough.bottom() - 1}) canvas.set(x, y, kClear);

  for (int i = 0; i < kSmallSquares; ++i)
    canvas.box({kSmallLeft + i * kSmallPitch, kSmallTop, kSmallSize, kSmallSize}, kSmallEdge, kSmallFill);

  canvas.box({big_left, kBigTop, kBigSize, kBigSize}, kBigEdge, kBigFill);
  canvas.fill({big_left + 1, kBigTop + 1, kBigSize - 2, 1}, kBigLight);
  return canvas;
}

}  // namespace

GifAnimation draw_busy_animation() {
  GifAnimation animation{kWidth, kHeight, palette(), kClear, kClear, 0, {}};
  for (int frame = 0; frame < kFrameCount; ++frame) {
    // Evenly spaced steps from the first position to the last, rounded.
    const int span = kBigLastLeft - kBigFirstLeft, steps = kFrameCount - 1;
    const int big_left = kBigFirstLeft + (2 * span * frame + steps) / (2 * steps);
    const bool whole_screen = frame == 0 || frame == kFrameCount - 1;
    const Rect area = whole_screen ? Rect{0, 0, kWidth, kHeight} : kTrough;
    animation.frames.push_back({area, draw_screen(big_left).crop(area), kDelayCentiseconds,
                                frame == kFrameCount - 1 ? kDisposalRestoreBackground : kDisposalLeave});
  }
  return animation;
}
