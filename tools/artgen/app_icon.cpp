/*
 * Draws the logo anew for each size and depth in a fixed table instead of scaling one picture; the
 * result keeps the table's order.
 */
#include "app_icon.h"

#include "logo.h"

std::vector<IconImage> draw_app_icon() {
  struct Entry {
    int bits_per_pixel, size;
  };
  constexpr Entry kEntries[] = {{1, 48},  {1, 32},  {1, 16},  {4, 48},  {4, 32}, {4, 16}, {8, 48},
                                {8, 32},  {8, 16},  {32, 128}, {32, 48}, {32, 32}, {32, 16}};
  std::vector<IconImage> images;
  for (const Entry& entry : kEntries) {
    Image picture(entry.size, entry.size);
    // The 1-bit and 4-bit images take the sixteen-colour logo, the deeper ones the shaded logo.
    draw_logo(picture, 0, 0, entry.size, entry.bits_per_pixel <= 4 ? kLogoSixteenColours : kLogoShaded);
    images.push_back({entry.bits_per_pixel, std::move(picture)});
  }
  return images;
}
