// The signs that Windows draws in a caption, on a message box of the
// program: its close box shows a cross. Without the symbol font the
// prefix falls back to a text font and the box shows the letter "r".

#include <algorithm>
#include <string>

#include "e2e_driver/artifacts.h"
#include "e2e_driver/screenshot.h"
#include "e2e_driver/wait.h"
#include "program_fixture.h"

namespace {

// The close box is the caption's last square; inside its raised edge, the
// sign is ink in the button text colour on the button face.
struct CloseBoxSign {
  int left, top, size;  // the square inside the edge, in screenshot pixels
  std::vector<bool> ink;

  bool InkAt(int x, int y) const { return ink[static_cast<size_t>(y) * size + x]; }
  int InkCount() const { return static_cast<int>(std::count(ink.begin(), ink.end(), true)); }
};

constexpr int kEdge = 3;  // raised edge and a pixel of face around the sign

bool IsInk(COLORREF pixel) {
  return GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 96;
}

CloseBoxSign ReadCloseBoxSign(const e2e::Window& box, const e2e::Screenshot& shot) {
  TITLEBARINFO title = {};
  title.cbSize = sizeof title;
  EXPECT_TRUE(GetTitleBarInfo(box.Handle(), &title));
  const RECT window = box.ScreenRect();
  const int height = title.rcTitleBar.bottom - title.rcTitleBar.top;
  CloseBoxSign sign{title.rcTitleBar.right - window.left - height + kEdge,
                    title.rcTitleBar.top - window.top + kEdge, height - 2 * kEdge, {}};
  for (int y = 0; y < sign.size; ++y)
    for (int x = 0; x < sign.size; ++x)
      sign.ink.push_back(IsInk(shot.PixelAt(sign.left + x, sign.top + y)));
  return sign;
}

// The ink's bounding box, in the square's pixels.
RECT InkBounds(const CloseBoxSign& sign) {
  RECT bounds{sign.size, sign.size, -1, -1};
  for (int y = 0; y < sign.size; ++y)
    for (int x = 0; x < sign.size; ++x)
      if (sign.InkAt(x, y)) {
        bounds.left = std::min<LONG>(bounds.left, x), bounds.right = std::max<LONG>(bounds.right, x);
        bounds.top = std::min<LONG>(bounds.top, y), bounds.bottom = std::max<LONG>(bounds.bottom, y);
      }
  return bounds;
}

// Share of the ink whose mirror images across the ink's own centre lines,
// left to right and top to bottom, are ink too: 1 for a cross, far less
// for a letter.
double MirroredShare(const CloseBoxSign& sign) {
  const RECT b = InkBounds(sign);
  int mirrored = 0;
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x)
      if (sign.InkAt(x, y) && sign.InkAt(b.left + b.right - x, y) &&
          sign.InkAt(x, b.top + b.bottom - y))
        ++mirrored;
  return sign.InkCount() ? static_cast<double>(mirrored) / sign.InkCount() : 0;
}

std::string Drawing(const CloseBoxSign& sign) {
  std::string drawn;
  for (int y = 0; y < sign.size; ++y, drawn += '\n')
    for (int x = 0; x < sign.size; ++x) drawn += sign.InkAt(x, y) ? '#' : '.';
  return drawn;
}

}  // namespace

TEST_F(ProgramTest, MessageBoxCloseBoxShowsACross) {
  Start();
  Click(IDC_START);  // nothing selected: a box says so
  const e2e::MessageBoxWindow box = WaitForMessageBox();
  CloseBoxSign sign;
  e2e::WaitUntil(
      [&] {
        RedrawWindow(box.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        sign = ReadCloseBoxSign(box, e2e::Screenshot::Of(box));
        return sign.InkCount() > 0;
      },
      "the close box to be drawn");
  e2e::Screenshot::OncePainted(box).SaveBmp(e2e::ArtifactPath("caption-close-box.bmp"));

  const std::string drawn = Drawing(sign);
  const RECT b = InkBounds(sign);
  EXPECT_GE(b.right - b.left + 1, 5) << "a sign, not a speck:\n" << drawn;
  EXPECT_EQ(b.right - b.left, b.bottom - b.top) << "as high as it is wide:\n" << drawn;
  EXPECT_GE(MirroredShare(sign), 0.9) << "not a cross:\n" << drawn;
  EXPECT_TRUE(sign.InkAt((b.left + b.right) / 2, (b.top + b.bottom) / 2))
      << "the strokes cross in the middle:\n" << drawn;
  box.PostCommand(IDOK);
}
