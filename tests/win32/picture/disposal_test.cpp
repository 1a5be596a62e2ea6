// Disposal methods on the canvas: a frame over the whole screen, a second
// frame with the method under test, and a third, long frame elsewhere that
// shows what the second one's disposal left.

#include <gtest/gtest.h>

#include <windows.h>

#include "animation_fixture.h"
#include "gif_builder.h"

namespace {

using namespace gif_builder;

constexpr COLORREF kBackground = RGB(0, 0, 0);  // the GIF's background colour, index 0
constexpr COLORREF kFirst = RGB(250, 10, 10);
constexpr COLORREF kSecond = RGB(10, 250, 10);
constexpr COLORREF kThird = RGB(10, 10, 250);
constexpr RECT kSecondRect{2, 1, 6, 3};

Bytes ThreeFrames(unsigned secondDisposal) {
  return Concat({Head(8, 4, {{0, 0, 0}, {250, 10, 10}, {10, 250, 10}, {10, 10, 250}}),
                 GraphicControl(5, 1), SolidImage(0, 0, 8, 4, 1),
                 GraphicControl(5, secondDisposal), SolidImage(2, 1, 4, 2, 2),
                 GraphicControl(65535, 1), SolidImage(0, 0, 1, 1, 3), Trailer()});
}

bool InSecondRect(int x, int y) {
  return x >= kSecondRect.left && x < kSecondRect.right && y >= kSecondRect.top &&
         y < kSecondRect.bottom;
}

}  // namespace

TEST_F(AnimationControlTest, EachDisposalMethodLeavesTheCanvasAsItSays) {
  const struct {
    unsigned disposal;
    COLORREF underSecond;  // what the second frame's rectangle shows afterwards
  } cases[] = {
      {0, kSecond},                 // unspecified: stays
      {1, kSecond},                 // leave in place
      {2, colours.buttonFace},      // to the fill colour, not the GIF's background
      {3, kFirst},                  // back to what lay under it
  };
  ASSERT_NE(colours.buttonFace, kBackground);
  for (const auto& c : cases) {
    ASSERT_TRUE(picture.Load(ThreeFrames(c.disposal))) << c.disposal;
    picture.StartPlayback();
    const bool thirdShown = MainDialogHost::PumpUntil(
        [&] { return picture.Canvas().At(0, 0) == kThird; }, 5000);
    const PixelImage canvas = picture.Canvas();
    picture.StopPlayback();
    ASSERT_TRUE(thirdShown) << c.disposal;
    for (int y = 0; y < canvas.height; ++y)
      for (int x = 0; x < canvas.width; ++x) {
        const COLORREF expected =
            x == 0 && y == 0 ? kThird : InSecondRect(x, y) ? c.underSecond : kFirst;
        EXPECT_EQ(canvas.At(x, y), expected)
            << "disposal " << c.disposal << " at " << x << "," << y << ": "
            << Describe(canvas.At(x, y)) << " instead of " << Describe(expected);
      }
  }
}
