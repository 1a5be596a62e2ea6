// The background's regions as the window layout relies on them: the browser
// panel's box, the lower panel whose rows are one colour each (the status
// label is repainted from a strip 450 pixels to its left), the green frame
// and the header band.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "art_files.h"

namespace {

using art::Colour;
using art::Span;

constexpr Span kWhiteSheet{10, 89, 779, 551};
constexpr Span kBrowserBox{20, 99, 769, 423};
constexpr Span kLowerPanel{20, 434, 769, 541};
constexpr Span kPrompt{136, 448, 223, 471};
// The start, restore and exit buttons at the design layout; each has a
// faint slot two pixels outside it, with one pixel of panel between.
constexpr Span kMainButtons[] = {{224, 479, 353, 504}, {383, 479, 475, 504}, {506, 479, 598, 504}};
// Grows the button by two pixels on each side: columns 224 to 353 become 222 to 355. Constexpr, so
// that the slots below are computed from the button boxes and cannot drift from them.
constexpr Span SlotAround(const Span& button) {
  return {button.left - 2, button.top - 2, button.right + 2, button.bottom + 2};
}
constexpr Span kButtonSlots[] = {SlotAround(kMainButtons[0]), SlotAround(kMainButtons[1]),
                                 SlotAround(kMainButtons[2])};
constexpr int kGradientTop = 436, kGradientBottom = 540;
// The left column doubles as the reference for its row's panel colour in the tests below, so it
// must stay clear of the prompt and the slots.
constexpr int kUniformLeft = 24, kUniformRight = 767;

class Background : public ::testing::Test {
 protected:
  // The bitmap is decoded once and shared by the tests, which only read it.
  static void SetUpTestSuite() { bmp_ = new art::Bitmap(art::read_bitmap("background.bmp")); }
  static void TearDownTestSuite() { delete bmp_; }
  static const art::Bitmap& bmp() { return *bmp_; }

  // Colours found on the 1-pixel ring of `span`.
  static std::set<int> ring_colours(const Span& span) {
    // A set of size 1 means the whole ring has one colour. Colours are packed into ints because
    // Colour has no ordering for std::set.
    std::set<int> colours;
    for (int y = span.top; y <= span.bottom; ++y)
      for (int x = span.left; x <= span.right; ++x)
        if (span.on_edge(x, y)) colours.insert(packed(bmp().at(x, y)));
    return colours;
  }
  // One byte per channel, red highest: (216, 242, 207) becomes 0xD8F2CF.
  static int packed(Colour c) { return c.r << 16 | c.g << 8 | c.b; }

 private:
  static inline art::Bitmap* bmp_ = nullptr;
};

TEST_F(Background, LowerPanelFadesFromPaleGreenToWhite) {
  EXPECT_EQ(bmp().at(kUniformLeft, kGradientTop), (Colour{216, 242, 207}));
  EXPECT_EQ(bmp().at(kUniformLeft, kGradientBottom), art::kWhite);
  for (int y = kGradientTop + 1; y <= kGradientBottom; ++y) {
    const Colour above = bmp().at(kUniformLeft, y - 1), here = bmp().at(kUniformLeft, y);
    // Equal neighbours pass, so a colour may span several rows, but no channel may get darker on
    // the way down.
    EXPECT_TRUE(here.r >= above.r && here.g >= above.g && here.b >= above.b) << "row " << y;
  }
}

TEST_F(Background, LowerPanelRowsAreOneColourOutsidePromptAndButtonSlots) {
  // The first and last rows are left out because they belong to the panel's outline.
  for (int y = kLowerPanel.top + 1; y < kLowerPanel.bottom; ++y) {
    const Colour row_colour = bmp().at(kUniformLeft, y);
    int stray = 0;
    for (int x = kUniformLeft; x <= kUniformRight; ++x) {
      bool excepted = kPrompt.contains(x, y);
      // Only the slot's ring is excepted. The pixels inside it, the button's own area included,
      // must still have the row's colour.
      for (const Span& slot : kButtonSlots) excepted = excepted || slot.on_edge(x, y);
      // Strays are counted so that a bad row gives one failure instead of one per pixel.
      if (!excepted && bmp().at(x, y) != row_colour) ++stray;
    }
    EXPECT_EQ(stray, 0) << "row " << y;
  }
}

TEST_F(Background, PromptIsPaintedInDarkGreenWithinItsBox) {
  int ink = 0;
  Colour darkest = art::kWhite;
  for (int y = kPrompt.top; y <= kPrompt.bottom; ++y)
    for (int x = kPrompt.left; x <= kPrompt.right; ++x) {
      const Colour c = bmp().at(x, y);
      // Ink is whatever differs from the panel colour of the same row; with the gradient behind
      // it, no single background colour would do. The comparison adds 0 or 1.
      ink += c != bmp().at(kUniformLeft, y);
      if (c.luminance() < darkest.luminance()) darkest = c;
    }
  // The box has 88 * 24 = 2112 pixels, so the limit asks for about 7 percent of them.
  EXPECT_GT(ink, 150) << "six characters leave more ink than this";
  EXPECT_TRUE(darkest.greenish());
  EXPECT_LT(darkest.luminance(), 120);
}

TEST_F(Background, ButtonSlotsAreFaintFramesAroundTheirButtons) {
  for (const Span& slot : kButtonSlots) {
    for (int y = slot.top; y <= slot.bottom; ++y)
      for (int x = slot.left; x <= slot.right; ++x) {
        if (!slot.on_edge(x, y)) continue;
        const Colour c = bmp().at(x, y), panel = bmp().at(kUniformLeft, y);
        // Compared with the panel on the same row, since the gradient changes the background from
        // row to row. The assertion stops the test at the first bad pixel.
        ASSERT_NE(c, panel) << "outline missing at " << x << "," << y;
        ASSERT_LT(std::abs(c.luminance() - panel.luminance()), 40) << "not faint at " << x << "," << y;
      }
  }
}

TEST_F(Background, BoxesHaveOneColouredOutlines) {
  const std::set<int> browser = ring_colours(kBrowserBox), panel = ring_colours(kLowerPanel);
  // These size checks come first because they let one corner pixel stand for the whole outline
  // below.
  ASSERT_EQ(browser.size(), 1u);
  ASSERT_EQ(panel.size(), 1u);
  const Colour dark = bmp().at(kBrowserBox.left, kBrowserBox.top), light = bmp().at(kLowerPanel.left, kLowerPanel.top);
  EXPECT_TRUE(dark.greenish());
  EXPECT_TRUE(light.greenish());
  EXPECT_LT(dark.luminance(), 128);
  EXPECT_GT(light.luminance(), 160);
}

TEST_F(Background, SheetAndBrowserBoxAreWhite) {
  for (int y = kWhiteSheet.top; y <= kWhiteSheet.bottom; ++y)
    for (int x = kWhiteSheet.left; x <= kWhiteSheet.right; ++x) {
      // Only the outline of the browser box is skipped, so its inside must be white too; the lower
      // panel is skipped whole, as it has its own tests.
      if (kBrowserBox.on_edge(x, y) || kLowerPanel.contains(x, y)) continue;
      ASSERT_EQ(bmp().at(x, y), art::kWhite) << "at " << x << "," << y;
    }
}

TEST_F(Background, FrameAndBottomBandAreGreen) {
  // Starts at the sheet's top row because the header above has artwork that is not green. What
  // remains is the strips left and right of the sheet and the band below it.
  for (int y = kWhiteSheet.top; y < bmp().height; ++y)
    for (int x = 0; x < bmp().width; ++x) {
      if (kWhiteSheet.contains(x, y)) continue;
      ASSERT_TRUE(bmp().at(x, y).greenish()) << "at " << x << "," << y;
    }
}

TEST_F(Background, HeaderBandIsGreenWithArtworkOnItsLeft) {
  int light = 0;
  for (int y = 0; y < kWhiteSheet.top; ++y)
    for (int x = 0; x < bmp().width; ++x) {
      const Colour c = bmp().at(x, y);
      // From column 700 on each pixel must be green, which keeps the artwork out of that corner;
      // further left only the count of light pixels matters.
      if (x >= 700) {
        ASSERT_TRUE(c.greenish()) << "the title buttons' corner at " << x << "," << y;
      }
      light += c.near_white();
    }
  EXPECT_GT(light, 3000) << "logo, title and version label";
}

}  // namespace
