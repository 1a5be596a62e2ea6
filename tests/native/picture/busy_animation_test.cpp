// The busy animation the program carries, as the splitter cuts it.
#include <gtest/gtest.h>

#include "fixture_file.h"
#include "gif_cutting.h"
#include "gif_stream_view.h"

namespace {

TEST(BusyAnimationTest, CutsIntoTwentyFramesOfTheLogicalScreen) {
  const gif_builder::Bytes gif = ReadFixtureFile(BUSY_GIF_PATH);
  ASSERT_FALSE(gif.empty()) << BUSY_GIF_PATH;
  GifStreamView stream(gif.data(), static_cast<std::uint32_t>(gif.size()));
  ASSERT_EQ(stream.Recognition(), GifRecognition::Gif);
  EXPECT_EQ(stream.ScreenWidth(), 120);
  EXPECT_EQ(stream.ScreenHeight(), 18);
  EXPECT_EQ(stream.HeadLength(), 109u);

  // Twenty frames, then the trailer as the stream's last byte.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(stream.SkipFrame()) << "frame " << i + 1;
  EXPECT_EQ(stream.PeekBlockKind(), GifBlockKind::Trailer);
  EXPECT_EQ(stream.Cursor(), gif.size() - 1);

  const SplitResult split = Split(gif);
  EXPECT_EQ(split.counted, 20u);
  ASSERT_EQ(split.frames.size(), 20u);
  for (std::size_t i = 0; i < split.frames.size(); ++i) {
    const GifFrame& frame = split.frames[i].frame;
    const bool last = i == 19;
    EXPECT_EQ(frame.delay, 7) << "frame " << i + 1;
    EXPECT_EQ(frame.disposal, last ? 2 : 1) << "frame " << i + 1;
    EXPECT_LE(frame.left + frame.width, 120) << "frame " << i + 1;
    EXPECT_LE(frame.top + frame.height, 18) << "frame " << i + 1;
    // The graphic control extension travels with its transparency: flag
    // set, colour index 28.
    const gif_builder::Bytes& cut = split.frames[i].stream;
    EXPECT_EQ(cut[109 + 3] & 1, 1) << "frame " << i + 1;
    EXPECT_EQ(cut[109 + 6], 28) << "frame " << i + 1;
  }
  const GifFrame& first = split.frames[0].frame;
  const GifFrame& second = split.frames[1].frame;
  const GifFrame& twentieth = split.frames[19].frame;
  EXPECT_EQ((std::vector<int>{first.left, first.top, first.width, first.height}),
            (std::vector<int>{0, 0, 120, 18}));
  EXPECT_EQ((std::vector<int>{second.left, second.top, second.width, second.height}),
            (std::vector<int>{0, 2, 115, 14}));
  EXPECT_EQ((std::vector<int>{twentieth.left, twentieth.top, twentieth.width, twentieth.height}),
            (std::vector<int>{0, 0, 120, 18}));
}

// The first frame stream is the head, the frame's graphic control extension
// (behind the 19-byte looping extension) and its image, then a trailer.
TEST(BusyAnimationTest, FirstFrameStreamIsHeadControlImageAndTrailer) {
  const gif_builder::Bytes gif = ReadFixtureFile(BUSY_GIF_PATH);
  const SplitResult split = Split(gif);
  ASSERT_FALSE(split.frames.empty());
  const gif_builder::Bytes& cut = split.frames[0].stream;
  ASSERT_GT(cut.size(), 109u + 8 + 1);

  constexpr std::size_t kControlAt = 109 + 19;
  const std::size_t imageAt = kControlAt + 8;
  const std::size_t imageEnd = imageAt + cut.size() - (109 + 8 + 1);
  EXPECT_EQ(gif[imageAt], 0x2C);
  EXPECT_EQ(gif[imageEnd - 1], 0x00);  // the image data's terminator
  EXPECT_EQ(gif[imageEnd], 0x21);      // the second frame's control begins
  EXPECT_EQ(gif[imageEnd + 1], 0xF9);

  gif_builder::Bytes expected(gif.begin(), gif.begin() + 109);
  expected.insert(expected.end(), gif.begin() + kControlAt, gif.begin() + imageEnd);
  expected.push_back(0x3B);
  EXPECT_EQ(cut, expected);
}

}  // namespace
