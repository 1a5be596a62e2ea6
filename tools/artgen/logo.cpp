/*
 * Paints the logo back to front as a stack of shapes given in unit-square coordinates. Each shape
 * is scaled to the wanted size, rasterised to a coverage mask and composited onto the image, so
 * later layers hide earlier ones and the order of the calls matters. The style supplies colours
 * and edge sampling, so one drawing serves both looks.
 */
#include "logo.h"

#include "shapes.h"

const LogoStyle kLogoShaded{{236, 250, 232}, {104, 204, 88},  {22, 116, 34}, {150, 164, 170},
                            {226, 234, 238}, {255, 255, 255}, {30, 140, 40},  8};
const LogoStyle kLogoSixteenColours{{255, 255, 255}, {0, 128, 0},     {0, 128, 0}, {128, 128, 128},
                                    {192, 192, 192}, {255, 255, 255}, {0, 128, 0}, 1};

namespace {

// The logo is designed on a unit square; `Layer` scales one shape of it.
class Layer {
 public:
  Layer(Image& image, int left, int top, int size, int samples_per_axis)
      : image_(image), left_(left), top_(top), size_(size), samples_per_axis_(samples_per_axis) {}

  void paint(const Region& unit_region, const Paint& paint) {
    const double s = size_;
    // Captures by reference, which is enough because rasterise is done with the region before this
    // call returns.
    const Region scaled = [&](double x, double y) { return unit_region(x / s, y / s); };
    image_.composite(left_, top_, rasterise(scaled, size_, size_, samples_per_axis_), paint);
  }
  // A gradient between two heights of the unit square.
  Paint gradient(double from_y, Rgba from, double to_y, Rgba to) const {
    // Paints are asked in picture coordinates, hence the added top_. At size 32 and top 0, heights
    // 0.06 and 0.94 become rows 1 and 30.
    return vertical_gradient(top_ + static_cast<int>(from_y * size_), from, top_ + static_cast<int>(to_y * size_), to);
  }

 private:
  Image& image_;
  int left_, top_, size_, samples_per_axis_;
};

}  // namespace

void draw_logo(Image& image, int left, int top, int size, const LogoStyle& style) {
  Layer layer(image, left, top, size, style.samples_per_axis);

  layer.paint(rounded_rect(0.02, 0.02, 0.98, 0.98, 0.22), solid(style.rim));
  layer.paint(rounded_rect(0.06, 0.06, 0.94, 0.94, 0.18),
              layer.gradient(0.06, style.badge_top, 0.94, style.badge_bottom));

  layer.paint(rounded_rect(0.36, 0.12, 0.64, 0.40, 0.02), solid(style.metal_edge));
  // Inset at the top and sides only, which leaves an edge there; the stick, starting at 0.36,
  // covers the open lower end.
  layer.paint(rounded_rect(0.38, 0.14, 0.62, 0.40, 0.01), solid(style.metal));
  layer.paint(unite(rounded_rect(0.42, 0.20, 0.47, 0.26, 0), rounded_rect(0.53, 0.20, 0.58, 0.26, 0)),
              solid(style.metal_edge));

  layer.paint(rounded_rect(0.28, 0.36, 0.72, 0.90, 0.09), solid(style.stick));
  // Below 24 pixels the power sign would be a blur: the stick alone reads better.
  if (size < 24) return;
  const double line = 0.055;
  // The ring's top would lie at 0.515, so the stroke from 0.47 to 0.62 passes through its gap.
  layer.paint(unite(open_ring(0.50, 0.645, 0.13, line, 80), stroke(0.50, 0.47, 0.50, 0.62, line)), solid(style.sign));
}
