// Screenshots of another process's windows, saved as BMP artefacts.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "e2e_driver/artifacts.h"
#include "e2e_driver/driver_error.h"
#include "e2e_driver/screenshot.h"
#include "e2e_driver/wait.h"
#include "sample_run.h"

namespace {

// A BMP file taken apart: both headers, and everything from the pixel offset on.
struct BmpFile {
  BITMAPFILEHEADER file;
  BITMAPINFOHEADER info;
  std::vector<BYTE> pixels;
};

BmpFile ReadBmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  BmpFile bmp = {};
  // A file too short for both headers gives zeroed ones, so the caller's check of bfType fails
  // instead of memcpy reading past the end.
  if (bytes.size() < sizeof bmp.file + sizeof bmp.info) return bmp;
  std::memcpy(&bmp.file, bytes.data(), sizeof bmp.file);
  std::memcpy(&bmp.info, bytes.data() + sizeof bmp.file, sizeof bmp.info);
  // The offset comes from the file, so it is limited to the file's size; one that is too large
  // gives no pixels.
  bmp.pixels.assign(bytes.begin() + std::min<size_t>(bmp.file.bfOffBits, bytes.size()), bytes.end());
  return bmp;
}

// The centre of a control in its window's coordinates.
POINT CentreIn(const e2e::Window& control, const e2e::Window& window) {
  // Both rectangles are in screen coordinates. A control from 110 to 190 in a window that starts
  // at 100 has its centre at 300 / 2 - 100 = 50.
  const RECT item = control.ScreenRect();
  const RECT outer = window.ScreenRect();
  return {(item.left + item.right) / 2 - outer.left, (item.top + item.bottom) / 2 - outer.top};
}

}  // namespace

TEST_F(SampleDialogTest, CapturesTheWindowAsTheScreenShowsIt) {
  const POINT start = CentreIn(main.Item(IDC_START), main);
  // The button is painted by the sample in its own time, so a new screenshot is taken on each try
  // until the colour is there.
  e2e::WaitUntil([&] { return e2e::Screenshot::Of(main).PixelAt(start.x, start.y) == SAMPLE_START_FACE; },
                 "the owner-drawn face on the screen");

  const e2e::Screenshot shot = e2e::Screenshot::Of(main);
  const RECT rect = main.ScreenRect();
  EXPECT_EQ(shot.Width(), rect.right - rect.left);
  EXPECT_EQ(shot.Height(), rect.bottom - rect.top);
  // Columns run from 0 to Width() - 1, so this is the first one outside.
  EXPECT_THROW(shot.PixelAt(shot.Width(), 0), e2e::DriverError);

  const std::string path = e2e::ArtifactPath("sample-dialog.bmp");
  shot.SaveBmp(path);
  const BmpFile bmp = ReadBmp(path);
  // The letters "BM" read as a little-endian number, the mark of a BMP file.
  EXPECT_EQ(bmp.file.bfType, 0x4D42);
  EXPECT_EQ(bmp.info.biBitCount, 24);
  EXPECT_EQ(bmp.info.biWidth, shot.Width());
  // A positive height means that the rows are stored from the bottom up, which the index below
  // relies on.
  EXPECT_EQ(bmp.info.biHeight, shot.Height());
  // Each row is padded to a multiple of 4 bytes: 101 pixels take 303 bytes, and (303 + 3) & ~3
  // gives 304.
  const size_t stride = (3 * shot.Width() + 3) & ~3;
  ASSERT_EQ(bmp.pixels.size(), stride * shot.Height());
  EXPECT_TRUE(std::any_of(bmp.pixels.begin(), bmp.pixels.end(), [](BYTE b) { return b != 0; }))
      << "an all black screenshot";
  // Row y counts from the top, the file from the bottom: with a height of 100, row 10 is stored as
  // row 89. The size asserted above keeps the index in range.
  const BYTE* face = &bmp.pixels[(shot.Height() - 1 - start.y) * stride + 3 * start.x];
  // A 24-bit pixel is stored as blue, green, red.
  EXPECT_EQ(RGB(face[2], face[1], face[0]), SAMPLE_START_FACE);
}

// Wine shows a new box's parts on the screen one after the other: the
// picture is taken once its message is there, ink beside background.
TEST_F(SampleDialogTest, CapturesAMessageBoxOnceItsMessageShows) {
  main.ButtonItem(IDC_ASK).Click();
  const e2e::MessageBoxWindow box = program.WaitForMessageBox();
  const e2e::Screenshot shot = e2e::Screenshot::OncePainted(box);
  const RECT message = box.Item(e2e::MessageBoxWindow::kMessageId).ScreenRect();
  const RECT outer = box.ScreenRect();
  std::set<COLORREF> colours;
  // Right and bottom of a RECT lie just outside it, hence the strict comparisons. Subtracting the
  // box's corner turns screen positions into picture positions.
  for (int y = message.top; y < message.bottom; ++y)
    for (int x = message.left; x < message.right; ++x)
      colours.insert(shot.PixelAt(x - outer.left, y - outer.top));
  // Background alone would give one colour; text adds at least a second.
  EXPECT_GE(colours.size(), 2u) << "the message's rectangle is of one colour";
  // Answers the box, so that the sample is no longer held in MessageBoxA when the fixture is taken
  // down.
  box.PostCommand(IDCANCEL);
  box.WaitUntilGone();
}
