#pragma once

#include <functional>

#include "image.h"

// A shape as a point test in continuous pixel coordinates: the pixel (x, y)
// spans [x, x+1) x [y, y+1).
using Region = std::function<bool(double x, double y)>;

Region rounded_rect(double left, double top, double right, double bottom, double radius);
// A stroke of the given width along the segment, with round ends.
Region stroke(double x0, double y0, double x1, double y1, double width);
// A ring opened by a gap of `gap_degrees` centred on its top.
Region open_ring(double cx, double cy, double radius, double width, double gap_degrees);
Region unite(Region a, Region b);

// Coverage of `region` over a width x height grid, estimated with an evenly
// spaced grid of samples in each pixel, so edges come out anti-aliased.
CoverageMask rasterise(const Region& region, int width, int height, int samples_per_axis = 8);
