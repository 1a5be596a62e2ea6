// Counting and cutting whole streams: which blocks make a frame, what each
// frame record says, and the stand-alone frame streams byte for byte.
#include <gtest/gtest.h>

#include "gif_builder.h"
#include "gif_cutting.h"

namespace {

using namespace gif_builder;

struct Rect {
  int left, top, width, height;
};

// The null picture is checked for each record because cutting is expected to fill in only the
// rectangle, delay and disposal.
void ExpectRecord(const GifFrame& frame, Rect rect, int delay, int disposal) {
  EXPECT_EQ(frame.left, rect.left);
  EXPECT_EQ(frame.top, rect.top);
  EXPECT_EQ(frame.width, rect.width);
  EXPECT_EQ(frame.height, rect.height);
  EXPECT_EQ(frame.delay, delay);
  EXPECT_EQ(frame.disposal, disposal);
  EXPECT_EQ(frame.picture, nullptr);
}

// The two streams differ only in the graphic control extension, so equal counts show that the
// extension neither makes a frame of its own nor is needed for one.
TEST(GifFramesTest, SingleImageIsOneFrameWithOrWithoutGraphicControl) {
  const Bytes head = Head(16, 8, 4);
  const Bytes image = Image(2, 2, 4, 4);
  for (const Bytes& gif : {Concat({head, GraphicControl(10, 0), image, Trailer()}),
                           Concat({head, image, Trailer()})}) {
    const SplitResult split = Split(gif);
    EXPECT_EQ(split.recognition, GifRecognition::Gif);
    EXPECT_EQ(split.counted, 1u);
    EXPECT_EQ(split.frames.size(), 1u);
  }
}

// Frame 1 follows the looping extension; frame 2 has a comment and a second
// graphic control extension between its first one and its image; frame 3
// has a local colour table and no graphic control extension. A comment
// between frames belongs to none of them.
TEST(GifFramesTest, CutsStandAloneStreamsByteForByte) {
  const Bytes head = Head(120, 18, 32);
  const Bytes frame1 = Concat({GraphicControl(7, 1, 28), Image(0, 0, 120, 18)});
  const Bytes frame2 = Concat({GraphicControl(5, 3), Comment("between"),
                               GraphicControl(9, 2), Image(0, 2, 115, 14)});
  const Bytes frame3 = Image(40, 3, 20, 10, 16);
  const Bytes gif = Concat({head, Looping(), Comment("leading"), frame1,
                            Comment("between frames"), frame2, frame3, Trailer()});

  const SplitResult split = Split(gif);
  ASSERT_EQ(split.counted, 3u);
  ASSERT_EQ(split.frames.size(), 3u);
  EXPECT_EQ(split.frames[0].stream, Concat({head, frame1, Trailer()}));
  EXPECT_EQ(split.frames[1].stream, Concat({head, frame2, Trailer()}));
  EXPECT_EQ(split.frames[2].stream, Concat({head, frame3, Trailer()}));
  // The records show which block supplies each value. Frame 2 carries two graphic controls, (5, 3)
  // and then (9, 2): its stream keeps both, but the record takes delay 5 and disposal 3 from the
  // first. Frame 3 has none and reads -1 and 0, so a missing delay stays distinct from a delay of
  // 0 and nothing leaks over from frame 2.
  ExpectRecord(split.frames[0].frame, {0, 0, 120, 18}, 7, 1);
  ExpectRecord(split.frames[1].frame, {0, 2, 115, 14}, 5, 3);
  ExpectRecord(split.frames[2].frame, {40, 3, 20, 10}, -1, 0);
}

// Plain text has no image rectangle of its own to record. The first text comes before any image
// and reports all zeros; the last one repeats 3,4 5x6 from the image in front of it. Only the
// rectangle carries over: the image's delay 30 and disposal 1 do not, so the last record has -1
// and 0.
TEST(GifFramesTest, PlainTextBodyIsAFrameThatKeepsTheLastRectangle) {
  const Bytes head = Head(64, 16, 2);
  const Bytes text1 = Concat({GraphicControl(20, 0), PlainText("first")});
  const Bytes image = Concat({GraphicControl(30, 1), Image(3, 4, 5, 6)});
  const Bytes text2 = PlainText("after");
  const SplitResult split = Split(Concat({head, text1, image, text2, Trailer()}));

  ASSERT_EQ(split.counted, 3u);
  ASSERT_EQ(split.frames.size(), 3u);
  EXPECT_EQ(split.frames[0].stream, Concat({head, text1, Trailer()}));
  EXPECT_EQ(split.frames[2].stream, Concat({head, text2, Trailer()}));
  ExpectRecord(split.frames[0].frame, {0, 0, 0, 0}, 20, 0);
  ExpectRecord(split.frames[1].frame, {3, 4, 5, 6}, 30, 1);
  ExpectRecord(split.frames[2].frame, {3, 4, 5, 6}, -1, 0);
}

// Puts n into both the delay and the left edge, so a frame can be told from its neighbours by its
// record alone.
Bytes NumberedFrame(std::uint16_t n) {
  return Concat({GraphicControl(n, 1), Image(n, 0, 2, 2)});
}

// Whatever ends the walk early, counting and cutting stop at the same
// block and every frame in front of it is kept.
TEST(GifFramesTest, DamageEndsTheWalkBehindTheLastWholeFrame) {
  const Bytes head = Head(8, 8, 2);
  const Bytes frames = Concat({NumberedFrame(1), NumberedFrame(2), NumberedFrame(3)});
  Bytes truncatedChain = Concat({head, frames, GraphicControl(4, 1), Image(4, 0, 2, 2)});
  truncatedChain.pop_back();  // the image's terminating zero

  struct Case {
    const char* name;
    Bytes gif;
  };
  // In the first two cases a whole frame 4 stands behind the damage and must still not be counted,
  // since the walk does not search for the next good block. A missing trailer costs nothing,
  // because the third frame is already complete. In the last two cases a graphic control has been
  // read but the trailer comes before any image, so no frame results.
  const Case cases[] = {
      {"unrecognised extension", Concat({head, frames, Extension(0x42, {1}),
                                         NumberedFrame(4), Trailer()})},
      {"stray byte", Concat({head, frames, Bytes{0x00}, NumberedFrame(4), Trailer()})},
      {"no trailer", Concat({head, frames})},
      {"truncated chain", truncatedChain},
      {"graphic control without body", Concat({head, frames, GraphicControl(4, 1), Trailer()})},
      {"trailer inside a frame",
       Concat({head, frames, GraphicControl(4, 1), Trailer(), Image(4, 0, 2, 2)})},
  };
  for (const Case& c : cases) {
    const SplitResult split = Split(c.gif);
    EXPECT_EQ(split.counted, 3u) << c.name;
    // Has to be an ASSERT, as the next line indexes the third element. Its left edge of 3 proves
    // that the kept frames are the first three.
    ASSERT_EQ(split.frames.size(), 3u) << c.name;
    EXPECT_EQ(split.frames[2].frame.left, 3) << c.name;
  }
}

TEST(GifFramesTest, StreamWithoutAWholeFrameCountsNone) {
  const Bytes head = Head(8, 8, 2);
  // The last stream does hold a whole frame, but behind an unrecognised extension that ends the
  // walk before reaching it.
  const Bytes empties[] = {head, Concat({head, Trailer()}), Concat({head, Looping(), Trailer()}),
                           Concat({head, Extension(0x42, {}), NumberedFrame(1)})};
  for (const Bytes& gif : empties) {
    const SplitResult split = Split(gif);
    EXPECT_EQ(split.counted, 0u);
    EXPECT_TRUE(split.frames.empty());
  }
}

// Cut anywhere, a stream yields exactly the frames that end inside it.
TEST(GifFramesTest, EveryPrefixYieldsTheFramesItHoldsWhole) {
  const Bytes head = Head(8, 8, 4);
  const Bytes frames[] = {NumberedFrame(1), Concat({Comment("x"), NumberedFrame(2)}),
                          Image(3, 0, 3, 3, 2)};
  Bytes gif = Concat({head, Looping()});
  // Holds the stream length at which each frame becomes complete. The comment in front of the
  // second frame shifts that frame's end although it is not part of the frame.
  std::vector<std::size_t> frameEnds;
  for (const Bytes& frame : frames) {
    gif.insert(gif.end(), frame.begin(), frame.end());
    frameEnds.push_back(gif.size());
  }
  gif.push_back(0x3B);

  // Runs from the empty stream up to and including the full length. The trailer completes no
  // frame, so the last two lengths both expect three.
  for (std::size_t length = 0; length <= gif.size(); ++length) {
    const SplitResult split = Split(Bytes(gif.begin(), gif.begin() + length));
    // A prefix shorter than the head may be reported as no GIF or as a truncated head, depending
    // on where it is cut, so only the answer Gif is ruled out.
    if (length < head.size()) {
      EXPECT_NE(split.recognition, GifRecognition::Gif) << length;
    }
    std::uint32_t whole = 0;
    // The comparison includes equality: a frame whose last byte is the last byte of the prefix is
    // whole.
    for (std::size_t end : frameEnds) whole += end <= length ? 1 : 0;
    EXPECT_EQ(split.counted, whole) << length;
    EXPECT_EQ(split.frames.size(), whole) << length;
  }
}

}  // namespace
