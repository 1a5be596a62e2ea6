// Every bitmap is a 24-bit, uncompressed, bottom-up DIB without colour
// table, of the pixel size the window layout expects and of the exact
// resource size (the file without its 14-byte file header).
#include <gtest/gtest.h>

#include "art_files.h"

namespace {

struct ExpectedBitmap {
  const char* file;
  int width, height;
  size_t resource_size;
};

// Sizes are the 40-byte header plus the padded rows: the background's 790 * 3 = 2370 bytes pad to
// 2372, and 2372 * 580 + 40 = 1375800. The exit, refresh, minimize and close faces have two bytes
// more than this sum: exit has 284 * 28 + 40 = 7992 but is listed with 7994.
constexpr ExpectedBitmap kBitmaps[] = {
    {"background.bmp", 790, 580, 1'375'800},
    {"btn_start_normal.bmp", 131, 28, 11'128},   {"btn_start_pressed.bmp", 131, 28, 11'128},
    {"btn_restore_normal.bmp", 94, 28, 7'992},   {"btn_restore_pressed.bmp", 94, 28, 7'992},
    {"btn_exit_normal.bmp", 94, 28, 7'994},      {"btn_exit_pressed.bmp", 94, 28, 7'994},
    {"btn_refresh_normal.bmp", 72, 21, 4'578},   {"btn_refresh_pressed.bmp", 72, 21, 4'578},
    {"btn_minimize_normal.bmp", 38, 23, 2'710},  {"btn_minimize_pressed.bmp", 38, 23, 2'710},
    {"btn_close_normal.bmp", 49, 23, 3'446},     {"btn_close_pressed.bmp", 49, 23, 3'446},
};

TEST(BitmapFormat, EveryBitmapHasItsSizeDepthAndLayout) {
  for (const ExpectedBitmap& expected : kBitmaps) {
    SCOPED_TRACE(expected.file);
    const art::Bitmap bmp = art::read_bitmap(expected.file);
    // The subtraction cannot wrap, as the reader throws for files under 54 bytes.
    EXPECT_EQ(bmp.file.size() - 14, expected.resource_size);
    EXPECT_EQ(bmp.declared_file_size, bmp.file.size());
    EXPECT_EQ(bmp.header_size, 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(bmp.pixel_offset, 14u + 40u) << "no colour table between header and pixels";
    EXPECT_EQ(bmp.colours_used, 0u);
    EXPECT_EQ(bmp.width, expected.width);
    EXPECT_EQ(bmp.height, expected.height) << "positive height: bottom-up";
    EXPECT_EQ(bmp.planes, 1);
    EXPECT_EQ(bmp.bits_per_pixel, 24);
    EXPECT_EQ(bmp.compression, 0u) << "BI_RGB";
    // Computed from the expected width, so a wrong width in the header cannot hide missing rows.
    const size_t stride = (static_cast<size_t>(expected.width) * 3 + 3) & ~size_t{3};
    // An upper bound rather than equality, because of the files with two bytes after their rows.
    EXPECT_LE(bmp.pixel_offset + stride * expected.height, bmp.file.size()) << "pixel rows fit the file";
  }
}

}  // namespace
