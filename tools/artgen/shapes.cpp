/*
 * Shapes are closures answering whether a point lies inside, so they can be scaled or united by
 * wrapping one in another. Only rasterise turns them into pixels, by counting the sample points
 * that hit.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double distance_to_segment(double x, double y, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double length_squared = dx * dx + dy * dy;
  // Clamping the projection to the segment gives strokes their round ends; a segment of no length
  // counts as its start point.
  const double t = length_squared > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length_squared, 0.0, 1.0) : 0.0;
  return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

}  // namespace

Region rounded_rect(double left, double top, double right, double bottom, double radius) {
  return [=](double x, double y) {
    if (x < left || x >= right || y < top || y >= bottom) return false;
    // Measures from the nearest point of the rectangle shrunk by radius, so only corners are cut:
    // with radius 3 at the origin, (0.5, 0.5) is 3.54 from (3, 3) and falls outside. radius must
    // not exceed half of either side.
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return std::hypot(x - cx, y - cy) <= radius;
  };
}

Region stroke(double x0, double y0, double x1, double y1, double width) {
  return [=](double x, double y) { return distance_to_segment(x, y, x0, y0, x1, y1) <= width / 2; };
}

Region open_ring(double cx, double cy, double radius, double width, double gap_degrees) {
  return [=](double x, double y) {
    if (std::abs(std::hypot(x - cx, y - cy) - radius) > width / 2) return false;
    // Angle away from straight up, 0 to 180 degrees on either side.
    const double from_top = std::abs(std::atan2(x - cx, cy - y)) * 180 / kPi;
    return from_top >= gap_degrees / 2;
  };
}

Region unite(Region a, Region b) {
  // One combined test gives one mask, so overlapping parts are not blended twice.
  return [=](double x, double y) { return a(x, y) || b(x, y); };
}

CoverageMask rasterise(const Region& region, int width, int height, int samples_per_axis) {
  CoverageMask mask{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  const int samples = samples_per_axis * samples_per_axis;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int inside = 0;
      for (int sy = 0; sy < samples_per_axis; ++sy)
        for (int sx = 0; sx < samples_per_axis; ++sx)
          inside += region(x + (sx + 0.5) / samples_per_axis, y + (sy + 0.5) / samples_per_axis);
      // Rounds to nearest: 32 hits of 64 samples give (8160 + 32) / 64 = 128.
      mask.values[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>((inside * 255 + samples / 2) / samples);
    }
  }
  return mask;
}
