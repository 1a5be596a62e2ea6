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

// The title buttons show the left 30 of their bitmaps' columns, all 23 rows.
constexpr int kTitleShownWidth = 30, kTitleHeight = 23;

bool is_orange(Colour c) { return c.r > c.g + 60 && c.g > c.b; }

TEST(ButtonFaces, MinimiseBarLiesInItsShownColumns) {
  for (const char* state : {"normal", "pressed"}) {
    SCOPED_TRACE(state);
    const art::Bitmap bmp = face("btn_minimize", state);
    const Span bar = white_ink(bmp, {0, 0, bmp.width - 1, bmp.height - 1});
    ASSERT_GE(bar.right, bar.left) << "no white bar";
    EXPECT_GE(bar.left, 12);
    EXPECT_LE(bar.right, 25);
    EXPECT_GE(bar.right - bar.left, 10);
    for (int x : {0, bmp.width - 1})
      for (int y : {0, bmp.height - 1}) EXPECT_TRUE(bmp.at(x, y).greenish()) << x << "," << y;
  }
}

// Whole, with orange around it, and centred in what the button shows; the
// pressed cross one row lower.
TEST(ButtonFaces, CloseCrossIsWholeAndCentredInTheShownPart) {
  for (const char* state : {"normal", "pressed"}) {
    SCOPED_TRACE(state);
    const art::Bitmap bmp = face("btn_close", state);
    const Span shown{0, 0, kTitleShownWidth - 1, kTitleHeight - 1};
    const Span cross = white_ink(bmp, {0, 0, bmp.width - 1, bmp.height - 1});
    ASSERT_GE(cross.right, cross.left) << "no white cross";
    EXPECT_GE(cross.right - cross.left, 10);
    // Centred on 30 columns and on 23 rows, a square cross covers an even
    // count of columns and an odd count of rows.
    EXPECT_LE(std::abs((cross.right - cross.left) - (cross.bottom - cross.top)), 1) << "square";
    EXPECT_GE(cross.left, shown.left + 3);
    EXPECT_LE(cross.right, shown.right - 3);
    const int drop = std::string(state) == "pressed" ? 1 : 0;
    EXPECT_LE(std::abs((cross.left + cross.right + 1) / 2.0 - kTitleShownWidth / 2.0), 0.5);
    EXPECT_LE(std::abs((cross.top + cross.bottom + 1) / 2.0 - (kTitleHeight / 2.0 + drop)), 0.5);
    for (int x = shown.left; x <= shown.right; ++x)
      for (int y : {shown.top, shown.bottom}) EXPECT_TRUE(is_orange(bmp.at(x, y))) << x << "," << y;
    for (int y = shown.top; y <= shown.bottom; ++y)
      for (int x : {shown.left, shown.right}) EXPECT_TRUE(is_orange(bmp.at(x, y))) << x << "," << y;
  }
}

}  // namespace
