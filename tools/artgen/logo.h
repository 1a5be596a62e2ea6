#pragma once

#include "image.h"

// Colours of the logo's parts (top and bottom of the badge's gradient) and
// the edge sampling: 1 sample per pixel gives hard edges.
struct LogoStyle {
  Rgba rim, badge_top, badge_bottom, metal_edge, metal, stick, sign;
  int samples_per_axis;
};

// Shaded and anti-aliased, for pictures of many colours.
extern const LogoStyle kLogoShaded;
// Flat, hard-edged and made of entries of the 16-colour palette, so that
// pictures of 16 colours or fewer keep the logo's shapes without stray
// in-between colours.
extern const LogoStyle kLogoSixteenColours;

// The product logo, a white USB stick with a power sign on a rounded green
// badge, drawn over a size x size square at (left, top). Small sizes leave
// the sign out.
void draw_logo(Image& image, int left, int top, int size, const LogoStyle& style);
