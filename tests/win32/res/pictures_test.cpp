// The pictures: the background and button faces, the application icon and
// the busy animation, as the program finds them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/gif_stream_view.h"
#include "resource_lookup.h"

namespace {

// The expected values of one bitmap: resource id, size in pixels and stored bytes including the
// header.
struct BitmapRow {
  WORD id;
  LONG width;
  LONG height;
  DWORD size;
};

// The stored size is a 40-byte header plus rows padded to 4 bytes. Bitmap 195 has 131 * 3 = 393
// bytes a row, padded to 396, and 396 * 28 + 40 = 11128. The exit, refresh, minimise and close
// faces are stored with two bytes more than this sum, so the sizes are listed rather than
// computed.
const BitmapRow kBitmaps[] = {
    {173, 790, 580, 1375800},                        // background
    {195, 131, 28, 11128}, {196, 131, 28, 11128},    // start
    {192, 94, 28, 7992},   {193, 94, 28, 7992},      // restore
    {199, 94, 28, 7994},   {200, 94, 28, 7994},      // exit
    {197, 72, 21, 4578},   {198, 72, 21, 4578},      // refresh
    {203, 38, 23, 2710},   {204, 38, 23, 2710},      // minimise
    {201, 49, 23, 3446},   {202, 49, 23, 3446},      // close
};

TEST(Bitmaps, AreUncompressed24BitDibsWithoutColourTable) {
  for (const BitmapRow& row : kBitmaps) {
    SCOPED_TRACE("bitmap " + std::to_string(row.id));
    const StoredResource stored = FindStored(RT_BITMAP, row.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.size, row.size);
    BITMAPINFOHEADER header{};
    // The size must be known to cover the header before the copy below reads it.
    ASSERT_GE(stored.size, sizeof header);
    std::memcpy(&header, stored.bytes, sizeof header);
    EXPECT_EQ(header.biSize, sizeof header);
    EXPECT_EQ(header.biWidth, row.width);
    EXPECT_EQ(header.biHeight, row.height) << "bottom-up";
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(header.biClrUsed, 0u);

    // The header checks read the raw bytes; this loads the same bitmap through the platform, as a
    // second view of its size.
    const HBITMAP hBitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(row.id));
    ASSERT_NE(hBitmap, nullptr);
    BITMAP loaded{};
    // If this call failed, the zeroed structure would fail the comparisons below.
    GetObjectW(hBitmap, sizeof loaded, &loaded);
    EXPECT_EQ(loaded.bmWidth, row.width);
    EXPECT_EQ(loaded.bmHeight, row.height);
    // The caller owns a bitmap from LoadBitmapW. The checks since the load are non-fatal, so this
    // line is reached even when they fail.
    DeleteObject(hBitmap);
  }
}

#pragma pack(push, 2)
// One entry of the group as stored, 14 bytes long. Without the packing the compiler would pad it
// to 16 for the DWORD, and each entry after the first would be read from the wrong offset.
struct IconGroupEntry {
  BYTE width;
  BYTE height;
  BYTE colourCount;
  BYTE reserved;
  WORD planes;
  WORD bitsPerPixel;
  DWORD bytes;
  WORD imageId;
};
#pragma pack(pop)

// Bytes of a row of `width` pixels of `bitsPerPixel`, rounded up to 32 bits.
DWORD RowBytes(DWORD width, DWORD bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

TEST(IconGroup, ListsThirteenDibImagesWithAndMasks) {
  struct Image {
    WORD id;
    BYTE pixels;
    WORD bitsPerPixel;
  };
  // In the order of the group's entries, because the loop pairs both by index.
  const Image images[] = {{1, 48, 1},  {2, 32, 1},   {3, 16, 1},   {4, 48, 4},  {5, 32, 4},
                          {6, 16, 4},  {7, 48, 8},   {8, 32, 8},   {9, 16, 8},  {10, 128, 32},
                          {11, 48, 32}, {12, 32, 32}, {13, 16, 32}};

  const StoredResource group = FindStored(RT_GROUP_ICON, 128);
  ASSERT_TRUE(group);
  // A 6-byte header and 13 entries of 14 bytes: 6 + 182 = 188.
  ASSERT_EQ(group.size, 188u);
  EXPECT_EQ(group.At<WORD>(0), 0) << "reserved";
  EXPECT_EQ(group.At<WORD>(2), 1) << "icons, not cursors";
  ASSERT_EQ(group.At<WORD>(4), 13);
  for (std::size_t i = 0; i < 13; ++i) {
    const Image& image = images[i];
    SCOPED_TRACE("image " + std::to_string(image.id));
    const auto entry = group.At<IconGroupEntry>(6 + i * sizeof(IconGroupEntry));
    EXPECT_EQ(entry.imageId, image.id);
    EXPECT_EQ(entry.width, image.pixels);
    EXPECT_EQ(entry.height, image.pixels);
    // The field is a single byte: 1 bit gives 2 colours and 4 bits give 16, but the 256 of 8 bits
    // do not fit and are stored as 0, as are the deeper formats.
    EXPECT_EQ(entry.colourCount, image.bitsPerPixel < 8 ? 1 << image.bitsPerPixel : 0);
    EXPECT_EQ(entry.planes, 1);
    EXPECT_EQ(entry.bitsPerPixel, image.bitsPerPixel);

    const StoredResource stored = FindStored(RT_ICON, image.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.size, entry.bytes);
    const auto header = stored.At<BITMAPINFOHEADER>(0);
    EXPECT_EQ(header.biSize, sizeof header) << "a DIB, not a compressed image";
    EXPECT_EQ(header.biWidth, image.pixels);
    // An icon's header counts the rows of the colour image and of the mask below it, so a 48-pixel
    // image says 96.
    EXPECT_EQ(header.biHeight, 2 * image.pixels) << "colour image and mask";
    EXPECT_EQ(header.biBitCount, image.bitsPerPixel);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    // Four bytes per colour: 8 for 1 bit, 64 for 4 bits and 1024 for 8 bits. The 32-bit images
    // have no palette.
    const DWORD palette = image.bitsPerPixel < 16 ? 4u << image.bitsPerPixel : 0;
    // Image 3, with 16 pixels at 1 bit, gives 40 + 8 + 4 * 16 + 4 * 16 = 176 bytes. The mask has 1
    // bit per pixel whatever the colour depth.
    EXPECT_EQ(stored.size, sizeof header + palette +
                               RowBytes(image.pixels, image.bitsPerPixel) * image.pixels +
                               RowBytes(image.pixels, 1) * image.pixels)
        << "header, palette, colour image and AND mask";
  }
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128)), nullptr);
}


TEST(BusyAnimation, IsTheCommittedArtwork) {
  const StoredResource stored = FindStored("GIF", 145);
  ASSERT_TRUE(stored);
  const std::vector<BYTE> artwork = ReadWholeFile(BUSY_GIF_PATH);
  // Fatal, because the comparison below reads as many stored bytes as the artwork has.
  ASSERT_EQ(stored.size, artwork.size());
  EXPECT_TRUE(std::equal(artwork.begin(), artwork.end(), stored.bytes));
}

// Looping forever, 20 frames of 7 hundredths with transparent colour 28,
// left in place but the last, which restores the background.
TEST(BusyAnimation, LoopsTwentyFramesOverTheLogicalScreen) {
  const StoredResource stored = FindStored("GIF", 145);
  ASSERT_TRUE(stored);
  ASSERT_EQ(std::memcmp(stored.bytes, "GIF89a", 6), 0);
  GifStreamView stream(stored.bytes, stored.size);
  ASSERT_EQ(stream.Recognition(), GifRecognition::Gif);
  EXPECT_EQ(stream.ScreenWidth(), 120);
  EXPECT_EQ(stream.ScreenHeight(), 18);
  EXPECT_EQ(stream.GlobalTableBytes(), 32u * 3) << "32 colours";

  // The extensions' fields, block by block.
  std::vector<int> loopCounts;
  std::vector<int> transparentIndices;
  // Each pass moves the stream on by one block, and a failed advance ends the test, so a damaged
  // stream cannot keep the loop going.
  while (stream.PeekBlockKind() != GifBlockKind::Trailer) {
    // The cursor is an offset into the stored bytes, so the raw fields of the block can be read
    // beside the parser.
    const BYTE* block = stored.bytes + stream.Cursor();
    switch (stream.PeekBlockKind()) {
      case GifBlockKind::ApplicationExtension:
        // The 11-byte name follows the introducer, the label and a size byte. Bytes 14 and 15 are
        // the size and id of the data block, and 16 and 17 the loop count, low byte first.
        if (std::memcmp(block + 3, "NETSCAPE2.0", 11) == 0)
          loopCounts.push_back(block[16] | block[17] << 8);
        break;
      case GifBlockKind::GraphicControlExtension:
        // Bit 0 of byte 3 says whether the index in byte 6 applies. Recording -1 otherwise keeps
        // one element per extension, so an opaque frame shows up in the comparison.
        transparentIndices.push_back(block[3] & 1 ? block[6] : -1);
        break;
      default:
        break;
    }
    ASSERT_TRUE(stream.AdvancePastBlock()) << "at " << stream.Cursor();
  }
  EXPECT_EQ(loopCounts, std::vector<int>{0}) << "one looping extension, for ever";
  EXPECT_EQ(transparentIndices, std::vector<int>(20, 28));

  // The walk above left the cursor at the trailer, so the frames are cut from the first block
  // again.
  stream.RewindToFirstBlock();
  ASSERT_EQ(stream.CountFrames(), 20u);
  ReusedFrameBuffer buffer;
  std::vector<GifFrame> frames;
  GifFrame frame;
  std::uint32_t streamLength = 0;
  while (stream.CutNextFrame(buffer, frame, streamLength)) frames.push_back(frame);
  ASSERT_EQ(frames.size(), 20u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    EXPECT_EQ(frames[i].delay, 7);
    // The index starts at 0, so 19 is the twentieth and last frame.
    EXPECT_EQ(frames[i].disposal, i == 19 ? 2 : 1);
  }
  // As one vector, a mismatch prints all four numbers together.
  auto rectangle = [](const GifFrame& f) {
    return std::vector<int>{f.left, f.top, f.width, f.height};
  };
  EXPECT_EQ(rectangle(frames[0]), (std::vector<int>{0, 0, 120, 18}));
  // Frames may cover only part of the screen: this one leaves out rows 0 and 1, rows 16 and 17,
  // and the last 5 columns.
  EXPECT_EQ(rectangle(frames[1]), (std::vector<int>{0, 2, 115, 14}));
  EXPECT_EQ(rectangle(frames[19]), (std::vector<int>{0, 0, 120, 18}));
}

}  // namespace
