// CPictureEx::BuildPictures over the platform's picture loader: what a load
// holds afterwards, and that the caller's block is left unlocked and alive.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "bitmap_file.h"
#include "fixture_file.h"
#include "gif_builder.h"
#include "movable_block.h"
#include "test_picture.h"

namespace {

using namespace gif_builder;

// Loads the bytes and checks that the block came back unlocked and whole.
bool Build(TestPicture& picture, const Bytes& bytes) {
  // The block is freed when this helper returns, so whatever a caller reads from the picture
  // afterwards cannot rest on the block's memory.
  MovableBlock block(bytes);
  const bool built = picture.BuildPictures(block.Handle(), block.Size());
  // The flags carry the lock count in their low byte, or GMEM_INVALID_HANDLE for a handle already
  // freed. Zero under this mask therefore shows both that each lock was undone and that the block
  // was not released by the load.
  EXPECT_EQ(GlobalFlags(block.Handle()) & (GMEM_LOCKCOUNT | GMEM_INVALID_HANDLE), 0u);
  // GlobalAlloc may round a size up, so the block can be larger than what was asked for.
  EXPECT_GE(GlobalSize(block.Handle()), block.Size());
  return built;
}

// HIMETRIC units are hundredths of a millimetre, 2540 to the inch. MulDiv rounds to the nearest
// pixel: at 96 pixels per inch a width of 265 gives 265 * 96 / 2540 = 10.02, which is 10.
SIZE ExtentInPixels(IPicture* picture) {
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture->get_Width(&width);
  picture->get_Height(&height);
  const HDC hScreenDC = GetDC(nullptr);
  const SIZE size{MulDiv(width, GetDeviceCaps(hScreenDC, LOGPIXELSX), 2540),
                  MulDiv(height, GetDeviceCaps(hScreenDC, LOGPIXELSY), 2540)};
  ReleaseDC(nullptr, hScreenDC);
  return size;
}

TEST(BuildPicturesTest, AnimatedGifBecomesFramesAtTheLogicalScreenSize) {
  // The third image has no graphic control block before it. A control block applies only to the
  // next image, so the delay of 12 and disposal of 2 must not carry over.
  const Bytes gif = Concat({Head(40, 20, 4), Looping(), GraphicControl(7, 1, 3),
                            Image(0, 0, 40, 20), GraphicControl(12, 2), Image(5, 6, 10, 8),
                            Image(30, 10, 10, 10, 2), Trailer()});
  TestPicture picture;
  ASSERT_TRUE(Build(picture, gif));
  EXPECT_TRUE(picture.m_bParsedAsGif);
  EXPECT_EQ(picture.m_nCanvasWidth, 40);
  EXPECT_EQ(picture.m_nCanvasHeight, 20);
  EXPECT_EQ(picture.m_pStillPicture, nullptr);
  ASSERT_EQ(picture.m_frames.size(), 3u);

  struct Expected {
    int left, top, width, height, delay, disposal;
  };
  // The last row's delay of -1 and disposal of 0 are what a frame without a graphic control block
  // holds.
  const Expected expected[] = {{0, 0, 40, 20, 7, 1}, {5, 6, 10, 8, 12, 2}, {30, 10, 10, 10, -1, 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    const GifFrame& frame = picture.m_frames[i];
    ASSERT_NE(frame.picture, nullptr) << i;
    EXPECT_EQ(frame.left, expected[i].left) << i;
    EXPECT_EQ(frame.top, expected[i].top) << i;
    EXPECT_EQ(frame.width, expected[i].width) << i;
    EXPECT_EQ(frame.height, expected[i].height) << i;
    EXPECT_EQ(frame.delay, expected[i].delay) << i;
    EXPECT_EQ(frame.disposal, expected[i].disposal) << i;
  }
}

TEST(BuildPicturesTest, BusyAnimationBecomesTwentyFramesOnA120By18Canvas) {
  const Bytes gif = ReadFixtureFile(BUSY_GIF_PATH);
  // Stops here when the fixture cannot be read, so that a missing file is not taken for a failed
  // load.
  ASSERT_FALSE(gif.empty()) << BUSY_GIF_PATH;
  TestPicture picture;
  ASSERT_TRUE(Build(picture, gif));
  EXPECT_TRUE(picture.m_bParsedAsGif);
  EXPECT_EQ(picture.m_pStillPicture, nullptr);
  EXPECT_EQ(picture.m_frames.size(), 20u);
  EXPECT_EQ(picture.m_nCanvasWidth, 120);
  EXPECT_EQ(picture.m_nCanvasHeight, 18);
}

TEST(BuildPicturesTest, FrameWhosePictureFailsIsDroppedAndTheRestKeepOrder) {
  // The delays 1, 2 and 3 serve as labels. The plain text block takes the control with delay 2 but
  // has no image to load, so the delays left must be 1 and 3, in that order.
  const Bytes gif = Concat({Head(16, 16, 2), GraphicControl(1, 1), Image(1, 1, 4, 4),
                            GraphicControl(2, 1), PlainText("no picture"),
                            GraphicControl(3, 1), Image(2, 2, 4, 4), Trailer()});
  TestPicture picture;
  ASSERT_TRUE(Build(picture, gif));
  ASSERT_EQ(picture.m_frames.size(), 2u);
  EXPECT_EQ(picture.m_frames[0].delay, 1);
  EXPECT_EQ(picture.m_frames[1].delay, 3);
  EXPECT_EQ(picture.m_frames[1].left, 2);
}

TEST(BuildPicturesTest, OneFrameGifIsAStillPictureAtTheLogicalScreenSize) {
  // A single frame counts as still with or without a graphic control block. The image is 4 x 4 at
  // (2, 2) inside a 16 x 8 screen, so the canvas size checked below can only come from the screen.
  for (const Bytes& gif : {Concat({Head(16, 8, 2), GraphicControl(5, 0), Image(2, 2, 4, 4), Trailer()}),
                           Concat({Head(16, 8, 2), Image(2, 2, 4, 4), Trailer()})}) {
    TestPicture picture;
    ASSERT_TRUE(Build(picture, gif));
    EXPECT_TRUE(picture.m_bParsedAsGif);
    EXPECT_NE(picture.m_pStillPicture, nullptr);
    EXPECT_TRUE(picture.m_frames.empty());
    EXPECT_EQ(picture.m_nCanvasWidth, 16);
    EXPECT_EQ(picture.m_nCanvasHeight, 8);
  }
}

TEST(BuildPicturesTest, BitmapIsAStillPictureSizedFromItsExtent) {
  TestPicture picture;
  // 64 pixels are 1693.3 HIMETRIC, stored as 1693, and 1693 * 96 / 2540 is 63.99. The conversion
  // back has to round, since cutting off the fraction would give 63.
  ASSERT_TRUE(Build(picture, Bitmap(64, 32)));
  EXPECT_FALSE(picture.m_bParsedAsGif);
  ASSERT_NE(picture.m_pStillPicture, nullptr);
  EXPECT_TRUE(picture.m_frames.empty());
  // The test prefix runs at 96 pixels per inch: 1693 x 847 HIMETRIC.
  EXPECT_EQ(picture.m_nCanvasWidth, 64);
  EXPECT_EQ(picture.m_nCanvasHeight, 32);
}

TEST(BuildPicturesTest, StreamsWithNothingToShowLoadNothing) {
  const Bytes bitmap = Bitmap(8, 8);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The short bitmap ends 16 bytes into its 40-byte info header, and the short GIF ends after 9 of
  // the 13 bytes that its signature and screen descriptor take. The last two cases have a whole
  // head but yield no usable frame.
  const Case cases[] = {
      {"not a picture", Bytes(64, 0x5A)},
      {"bitmap cut short", Bytes(bitmap.begin(), bitmap.begin() + 30)},
      {"gif head cut short", Bytes{'G', 'I', 'F', '8', '9', 'a', 16, 0, 8}},
      {"gif without frames", Concat({Head(16, 8, 2), Looping(), Trailer()})},
      {"gif whose frames all fail", Concat({Head(16, 8, 2), PlainText("a"), PlainText("b"), Trailer()})},
  };
  for (const Case& c : cases) {
    TestPicture picture;
    EXPECT_FALSE(Build(picture, c.bytes)) << c.name;
    EXPECT_EQ(picture.m_pStillPicture, nullptr) << c.name;
    EXPECT_TRUE(picture.m_frames.empty()) << c.name;
  }
}

TEST(BuildPicturesTest, BlockThatCannotBeLockedLoadsNothing) {
  TestPicture picture;
  // The size is not zero, so it is the null handle and not an empty stream that makes the load
  // fail.
  EXPECT_FALSE(picture.BuildPictures(nullptr, 100));
}

TEST(BuildPicturesTest, FramePicturesOutliveTheBlockAndKeepTheirImageSize) {
  const Bytes gif = Concat({Head(40, 20, 4), Image(0, 0, 40, 20), Image(5, 6, 10, 8), Trailer()});
  TestPicture picture;
  ASSERT_TRUE(Build(picture, gif));  // the block is freed on return
  ASSERT_EQ(picture.m_frames.size(), 2u);
  // The second image is smaller than the 40 x 20 screen, so an extent of 10 x 8 shows that its
  // picture kept the image's own size.
  const SIZE second = ExtentInPixels(picture.m_frames[1].picture);
  EXPECT_EQ(second.cx, 10);
  EXPECT_EQ(second.cy, 8);
}

}  // namespace
