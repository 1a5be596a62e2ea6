// The icon file as the resource compiler turns it into icon images and a
// group: 13 DIB images (with AND masks, none PNG) in the order of their ids.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "art_files.h"

namespace {

// One size serves both width and height because the images are square.
struct ExpectedImage {
  int size, bits_per_pixel;
};

// Matched to directory entries by position, so reordering the icon's images means reordering this
// list too.
constexpr ExpectedImage kImages[] = {{48, 1},  {32, 1},  {16, 1},  {48, 4},  {32, 4},  {16, 4}, {48, 8},
                                     {32, 8},  {16, 8},  {128, 32}, {48, 32}, {32, 32}, {16, 32}};
constexpr size_t kImageCount = std::size(kImages);

// Rounds a row up to whole 32-bit units: 48 pixels at 1 bit take (48 + 31) / 32 = 2 units, so 8
// bytes rather than 6.
size_t row_bytes(int width, int bits_per_pixel) { return ((static_cast<size_t>(width) * bits_per_pixel + 31) / 32) * 4; }

class AppIcon : public ::testing::Test {
 protected:
  const std::vector<uint8_t> ico = art::read_file("app.ico");
  // A 6-byte directory header comes before entries of 16 bytes, so entry 2 starts at byte 38.
  size_t entry(size_t i) const { return 6 + 16 * i; }
  size_t image_offset(size_t i) const { return art::le32(ico, entry(i) + 12); }
  // AND mask bit of pixel (x, y), counted from the top-left.
  bool masked(size_t i, int x, int y) const {
    const auto [size, bpp] = kImages[i];
    // Four bytes for each of the 2^bpp palette entries, 64 bytes at 4 bits; 32-bit images have no
    // palette.
    const size_t palette = bpp <= 8 ? 4u << bpp : 0;
    const size_t mask = image_offset(i) + 40 + palette + row_bytes(size, bpp) * size;
    // Mask rows run bottom-up and the leftmost pixel is the highest bit: x = 10 reads byte 1 of
    // its row, shifted right by 5.
    return ico.at(mask + row_bytes(size, 1) * (size - 1 - y) + x / 8) >> (7 - x % 8) & 1;
  }
};

TEST_F(AppIcon, DirectoryListsThirteenImagesInIdOrder) {
  ASSERT_EQ(art::le16(ico, 0), 0);
  ASSERT_EQ(art::le16(ico, 2), 1) << "icon, not cursor";
  ASSERT_EQ(art::le16(ico, 4), kImageCount);
  // The first image must start right after the directory, at 6 + 16 * 13 = 214.
  size_t expected_offset = 6 + 16 * kImageCount;
  for (size_t i = 0; i < kImageCount; ++i) {
    SCOPED_TRACE("image " + std::to_string(i + 1));
    const auto [size, bpp] = kImages[i];
    EXPECT_EQ(ico.at(entry(i)), size);
    EXPECT_EQ(ico.at(entry(i) + 1), size);
    // The field is one byte, too small for 256, so 8-bit images store 0 like the deeper ones.
    EXPECT_EQ(ico.at(entry(i) + 2), bpp < 8 ? 1 << bpp : 0) << "colour count";
    EXPECT_EQ(art::le16(ico, entry(i) + 4), 1) << "planes";
    EXPECT_EQ(art::le16(ico, entry(i) + 6), bpp);
    EXPECT_EQ(image_offset(i), expected_offset) << "images follow each other";
    expected_offset += art::le32(ico, entry(i) + 8);
  }
  // After the loop the running offset is the end of the last image, so trailing bytes fail here.
  EXPECT_EQ(expected_offset, ico.size());
}

TEST_F(AppIcon, EveryImageIsAnUncompressedDibWithAndMask) {
  for (size_t i = 0; i < kImageCount; ++i) {
    SCOPED_TRACE("image " + std::to_string(i + 1));
    const auto [size, bpp] = kImages[i];
    const size_t at = image_offset(i);
    ASSERT_EQ(art::le32(ico, at), 40u) << "BITMAPINFOHEADER, not a PNG signature";
    EXPECT_EQ(static_cast<int32_t>(art::le32(ico, at + 4)), size);
    EXPECT_EQ(static_cast<int32_t>(art::le32(ico, at + 8)), 2 * size) << "colour rows and mask rows";
    EXPECT_EQ(art::le16(ico, at + 12), 1);
    EXPECT_EQ(art::le16(ico, at + 14), bpp);
    EXPECT_EQ(art::le32(ico, at + 16), 0u) << "BI_RGB";
    const size_t palette = bpp <= 8 ? 4u << bpp : 0;
    // For 48 pixels at 4 bits: 40 + 64 + (24 + 8) * 48 = 1640 bytes.
    EXPECT_EQ(art::le32(ico, entry(i) + 8), 40 + palette + (row_bytes(size, bpp) + row_bytes(size, 1)) * size);
  }
}

TEST_F(AppIcon, ImagesAreOpaqueInTheMiddleAndTransparentInTheCorners) {
  for (size_t i = 0; i < kImageCount; ++i) {
    SCOPED_TRACE("image " + std::to_string(i + 1));
    const auto [size, bpp] = kImages[i];
    EXPECT_TRUE(masked(i, 0, 0));
    EXPECT_TRUE(masked(i, size - 1, size - 1));
    EXPECT_FALSE(masked(i, size / 2, size / 2));
    if (bpp == 32) {
      const size_t pixels = image_offset(i) + 40;
      // Alpha is the fourth byte of a pixel; 32-bit rows need no padding, so size * 4 is the whole
      // stride.
      auto alpha = [&](int x, int y) { return ico.at(pixels + 4 * (static_cast<size_t>(size - 1 - y) * size + x) + 3); };
      EXPECT_EQ(alpha(0, 0), 0);
      EXPECT_EQ(alpha(size / 2, size / 2), 255);
    }
  }
}

}  // namespace
