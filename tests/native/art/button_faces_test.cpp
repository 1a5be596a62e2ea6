// The button faces as the buttons show them: each button displays the
// top-left part of its bitmap, as large as the button at the window's
// design layout, so captions and signs must sit there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "art_files.h"

namespace {

using art::Colour;
using art::Span;

struct ShownPart {
  const char* button;
  int width, height;  // of the button at the design layout
};

constexpr ShownPart kCaptionedButtons[] = {
    {"btn_start", 130, 26}, {"btn_restore", 93, 26}, {"btn_exit", 93, 26}, {"btn_refresh", 72, 21}};
constexpr const char* kAllButtons[] = {"btn_start", "btn_restore", "btn_exit", "btn_refresh", "btn_minimize", "btn_close"};

art::Bitmap face(const std::string& button, const char* state) { return art::read_bitmap(button + "_" + state + ".bmp"); }

// Bounding box of the near-white pixels (caption, bar or cross) within `area`.
Span white_ink(const art::Bitmap& bmp, const Span& area) {
  Span box{area.right + 1, area.bottom + 1, -1, -1};
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x)
      if (bmp.at(x, y).near_white()) {
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
  return box;
}

int mean_luminance(const art::Bitmap& bmp, int width, int height) {
  long sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) sum += bmp.at(x, y).luminance();
  return static_cast<int>(sum / (width * height));
}

TEST(ButtonFaces, CaptionsAreCentredOnTheShownPartOfGreenFaces) {
  for (const ShownPart& part : kCaptionedButtons) {
    for (const char* state : {"normal", "pressed"}) {
      SCOPED_TRACE(std::string(part.button) + " " + state);
      const art::Bitmap bmp = face(part.button, state);
      // Inside the button's edge; around it the pale panel shows.
      const Span ink = white_ink(bmp, {2, 2, part.width - 3, part.height - 3});
      ASSERT_GE(ink.right, ink.left) << "no caption";
      EXPECT_GE(ink.right - ink.left + 1, part.width / 4) << "caption too small to read";
      EXPECT_GE(ink.bottom - ink.top + 1, 10) << "caption too small to read";
      const double dx = (ink.left + ink.right + 1) / 2.0 - part.width / 2.0;
      const double dy = (ink.top + ink.bottom + 1) / 2.0 - part.height / 2.0;
      EXPECT_LE(std::abs(dx), 1.0);
      EXPECT_LE(std::abs(dy), 1.5);
      EXPECT_TRUE(bmp.at(part.width / 2, 2).greenish() || bmp.at(part.width / 2, 2).near_white());
      EXPECT_TRUE(bmp.at(3, part.height / 2).greenish());
    }
  }
}

TEST(ButtonFaces, PressedFacesAreDarkerThanNormalOnes) {
  for (const char* button : kAllButtons) {
    SCOPED_TRACE(button);
    const art::Bitmap normal = face(button, "normal"), pressed = face(button, "pressed");
    EXPECT_LT(mean_luminance(pressed, pressed.width, pressed.height) + 10,
              mean_luminance(normal, normal.width, normal.height));
  }
}

TEST(ButtonFaces, TitleButtonSignsLieInTheirShownColumns) {
  struct TitleButton {
    const char* button;
    int first_column, last_column;
    bool (*background_matches)(Colour);
  };
  const TitleButton kTitleButtons[] = {
      {"btn_minimize", 12, 25, [](Colour c) { return c.greenish(); }},
      {"btn_close", 17, 29, [](Colour c) { return c.r > c.g + 60 && c.g > c.b; }},  // orange
  };
  for (const TitleButton& title : kTitleButtons) {
    for (const char* state : {"normal", "pressed"}) {
      SCOPED_TRACE(std::string(title.button) + " " + state);
      const art::Bitmap bmp = face(title.button, state);
      const Span sign = white_ink(bmp, {0, 0, bmp.width - 1, bmp.height - 1});
      ASSERT_GE(sign.right, sign.left) << "no white sign";
      EXPECT_GE(sign.left, title.first_column);
      EXPECT_LE(sign.right, title.last_column);
      EXPECT_GE(sign.right - sign.left, 10);
      for (int x : {0, bmp.width - 1})
        for (int y : {0, bmp.height - 1}) EXPECT_TRUE(title.background_matches(bmp.at(x, y))) << x << "," << y;
    }
  }
}

}  // namespace
