// The busy animation read back by giflib: the stream layout the animation
// control's frame splitter walks, and the picture it plays.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "art_files.h"

namespace {

constexpr int kScreenWidth = 120, kScreenHeight = 18, kFrames = 20, kTransparentIndex = 28;
// The table has three bytes per entry, which puts its end at 13 + 96 = 109.
constexpr size_t kHeadSize = 13 + 3 * 32;  // header, logical screen, 32-entry global table

// Decodes the animation once for the suite; the tests read the shared result.
class BusyAnimation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int error = 0;
    gif_ = DGifOpenFileName((std::string(ART_DIR) + "/busy.gif").c_str(), &error);
    // A failed slurp reports through the file object and not through the local variable, so its
    // code is copied over. When opening fails, the pointer is null and the open call has already
    // set the code.
    if (gif_ && DGifSlurp(gif_) != GIF_OK) error = gif_->Error;
    slurp_error_ = error;
  }
  static void TearDownTestSuite() {
    int error = 0;
    // Closing also frees the saved images and the colour table, so nothing may hold pointers into
    // them afterwards.
    if (gif_) DGifCloseFile(gif_, &error);
    gif_ = nullptr;
  }
  // A load failure is reported here, for each test: a fatal failure in SetUp keeps the test body
  // from running on a null or half-read file.
  void SetUp() override { ASSERT_TRUE(gif_ && slurp_error_ == 0) << GifErrorString(slurp_error_); }

  // Takes a zero-based frame, while messages count from one. A frame without a control extension
  // fails the test but still returns a zeroed block, so the caller can go on.
  static GraphicsControlBlock control(int frame) {
    GraphicsControlBlock gcb{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif_, frame, &gcb), GIF_OK) << "frame " << frame + 1;
    return gcb;
  }

  // The screen after each frame is drawn, as colour indices; -1 where
  // nothing opaque has been drawn.
  static std::vector<std::vector<int>> played_screens() {
    std::vector<std::vector<int>> screens;
    std::vector<int> screen(kScreenWidth * kScreenHeight, -1);
    for (int f = 0; f < gif_->ImageCount; ++f) {
      const SavedImage& image = gif_->SavedImages[f];
      const GifImageDesc& d = image.ImageDesc;
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          const int index = image.RasterBits[y * d.Width + x];
          // The raster is indexed within the frame's own rectangle, so its offset is added to
          // reach the screen. Transparent pixels keep what earlier frames drew.
          if (index != kTransparentIndex) screen[(d.Top + y) * kScreenWidth + d.Left + x] = index;
        }
      // The copy is taken before disposal, because disposal affects only what the next frame is
      // drawn over.
      screens.push_back(screen);
      // Clears just the frame's rectangle back to undrawn; under the other modes the picture
      // stays.
      if (control(f).DisposalMode == DISPOSE_BACKGROUND)
        for (int y = d.Top; y < d.Top + d.Height; ++y)
          std::fill_n(screen.begin() + y * kScreenWidth + d.Left, d.Width, -1);
    }
    return screens;
  }

  // The index is not checked, so callers must rule out the -1 of undrawn pixels first.
  static art::Colour colour(int index) {
    const GifColorType& c = gif_->SColorMap->Colors[index];
    return {c.Red, c.Green, c.Blue};
  }

  static inline GifFileType* gif_ = nullptr;
  static inline int slurp_error_ = 0;
};

TEST_F(BusyAnimation, StreamBeginsWithScreenTableAndLoopExtensionAndEndsWithTrailer) {
  const std::vector<uint8_t> bytes = art::read_file("busy.gif");
  ASSERT_GT(bytes.size(), kHeadSize + 19);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
  EXPECT_EQ(art::le16(bytes, 6), kScreenWidth);
  EXPECT_EQ(art::le16(bytes, 8), kScreenHeight);
  // The mask keeps the table flag and the three size bits, and ignores the colour resolution and
  // sort bits between them.
  EXPECT_EQ(bytes[10] & 0x87, 0x84) << "global table of 2^(4+1) entries";
  const std::vector<uint8_t> loop(bytes.begin() + kHeadSize, bytes.begin() + kHeadSize + 19);
  const std::vector<uint8_t> netscape_forever = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                                 'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
  EXPECT_EQ(loop, netscape_forever) << "loop extension, count 0, right after the colour table";
  EXPECT_EQ(bytes[kHeadSize + 19], 0x21) << "first frame begins with its graphic control extension";
  EXPECT_EQ(bytes[kHeadSize + 20], 0xF9);
  EXPECT_EQ(bytes.back(), 0x3B);
}

TEST_F(BusyAnimation, TwentyFramesOfTheGlobalTableWithDelayTransparencyAndDisposal) {
  EXPECT_EQ(gif_->SWidth, kScreenWidth);
  EXPECT_EQ(gif_->SHeight, kScreenHeight);
  ASSERT_NE(gif_->SColorMap, nullptr);
  EXPECT_EQ(gif_->SColorMap->ColorCount, 32);
  ASSERT_EQ(gif_->ImageCount, kFrames);
  for (int f = 0; f < kFrames; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    const GraphicsControlBlock gcb = control(f);
    // In hundredths of a second: 70 ms a frame, so 20 frames play in 1.4 s.
    EXPECT_EQ(gcb.DelayTime, 7);
    EXPECT_EQ(gcb.TransparentColor, kTransparentIndex);
    // Partial frames build on the picture left before them, so it must stay; the last frame clears
    // the screen for the next round.
    EXPECT_EQ(gcb.DisposalMode, f == kFrames - 1 ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT);
    const GifImageDesc& d = gif_->SavedImages[f].ImageDesc;
    EXPECT_EQ(d.ColorMap, nullptr) << "no local colour table";
    EXPECT_FALSE(d.Interlace);
    const bool whole = d.Left == 0 && d.Top == 0 && d.Width == kScreenWidth && d.Height == kScreenHeight;
    EXPECT_EQ(whole, f == 0 || f == kFrames - 1) << "only the first and last frame cover the screen";
    // The replay writes to the screen without bounds checks and relies on frames staying inside
    // it.
    EXPECT_LE(d.Left + d.Width, kScreenWidth);
    EXPECT_LE(d.Top + d.Height, kScreenHeight);
  }
  const GifImageDesc& second = gif_->SavedImages[1].ImageDesc;
  EXPECT_EQ((std::vector<int>{second.Left, second.Top, second.Width, second.Height}), (std::vector<int>{0, 2, 115, 14}));
}

// Pale squares are light green, the travelling square dark green.
TEST_F(BusyAnimation, DarkSquareTravelsRightOverARowOfEightPaleSquares) {
  // Left of the screen, so a first square at column 0 still counts as a move.
  int previous_left = -1;
  std::set<int> pale_square_lefts, pale_square_tops;
  const auto screens = played_screens();
  for (int f = 0; f < kFrames; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    const std::vector<int>& screen = screens[f];
    auto is_dark = [&](int x, int y) {
      const int i = screen[y * kScreenWidth + x];
      // Luminance from 128 to 170 counts as neither dark nor pale, which leaves blended shades out
      // of both.
      return i >= 0 && colour(i).greenish() && colour(i).luminance() < 128;
    };
    auto is_pale = [&](int x, int y) {
      const int i = screen[y * kScreenWidth + x];
      return i >= 0 && colour(i).greenish() && colour(i).luminance() > 170;
    };
    // Starts inside out, so the first dark pixel sets all four sides. With none found, right stays
    // at -1, below left at 120, and the assertion after the loop fails.
    art::Span dark{kScreenWidth, kScreenHeight, -1, -1};
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (is_dark(x, y)) dark = {std::min(dark.left, x), std::min(dark.top, y), std::max(dark.right, x), std::max(dark.bottom, y)};
    ASSERT_GE(dark.right, dark.left) << "no dark square";
    const int side = dark.right - dark.left + 1;
    EXPECT_EQ(side, dark.bottom - dark.top + 1) << "square";
    EXPECT_GT(dark.left, previous_left) << "moves right every frame";
    previous_left = dark.left;

    // A pale square: a solid block of pale pixels, smaller than the dark one,
    // whose top-left corner has no pale neighbour above or to the left.
    for (int y = 1; y < kScreenHeight; ++y)
      for (int x = 1; x < kScreenWidth; ++x) {
        // Both loops start at 1 so that the neighbours to the left and above exist.
        if (!is_pale(x, y) || is_pale(x - 1, y) || is_pale(x, y - 1)) continue;
        int w = 0, h = 0;
        while (x + w < kScreenWidth && is_pale(x + w, y)) ++w;
        while (y + h < kScreenHeight && is_pale(x, y + h)) ++h;
        // Drops squares partly covered by the dark one, whose sides differ, and specks under 4
        // pixels.
        if (w != h || w < 4) continue;
        // The runs above measured only the top row and the left column, so the inside is checked
        // separately.
        bool solid = true;
        for (int yy = y; yy < y + h; ++yy)
          for (int xx = x; xx < x + w; ++xx) solid = solid && is_pale(xx, yy);
        if (!solid) continue;
        EXPECT_LT(w, side);
        // Sets merge sightings from different frames: a square hidden in one frame counts once it
        // shows in another, and repeats add nothing.
        pale_square_lefts.insert(x);
        pale_square_tops.insert(y);
      }
  }
  EXPECT_EQ(pale_square_lefts.size(), 8u) << "the squares the dark one passes over";
  EXPECT_EQ(pale_square_tops.size(), 1u) << "in one row";
}

}  // namespace
