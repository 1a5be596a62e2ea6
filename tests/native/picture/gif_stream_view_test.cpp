// The block steps: recognition of the head, classification and measuring
// of each block, and the bounds every step keeps.
#include <gtest/gtest.h>

#include <string>

#include "gif_builder.h"
#include "gif_stream_view.h"

namespace {

using namespace gif_builder;

// The view is given a bare pointer and a length, so the bytes must outlive its use. A temporary
// argument lasts only to the end of the full expression.
GifStreamView ViewOf(const Bytes& bytes) {
  return GifStreamView(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

struct RecognitionCase {
  const char* name;
  Bytes bytes;
  GifRecognition expected;
};

TEST(GifStreamViewTest, RecognisesOnlyWholeHeadsOfBothVersions) {
  const Bytes head89 = Head(4, 4, 4, "89a");  // 13 + 12 bytes
  // The cuts of the 25-byte head fall on its boundaries: 6 bytes are the signature alone, 12 lack
  // the last byte of the screen descriptor, and 24 lack the last byte of the colour table. Fewer
  // than six bytes cannot hold a signature, so they count as no GIF rather than as a truncated
  // one.
  const RecognitionCase cases[] = {
      {"89a", head89, GifRecognition::Gif},
      {"87a", Head(4, 4, 0, "87a"), GifRecognition::Gif},
      {"other version", Head(4, 4, 0, "88a"), GifRecognition::NotGif},
      {"lower case", Head(4, 4, 0, "89A"), GifRecognition::NotGif},
      {"signature only", Bytes{'G', 'I', 'F', '8'}, GifRecognition::NotGif},
      {"empty", Bytes{}, GifRecognition::NotGif},
      {"no screen descriptor", Bytes(head89.begin(), head89.begin() + 6),
       GifRecognition::HeadTruncated},
      {"screen descriptor cut", Bytes(head89.begin(), head89.begin() + 12),
       GifRecognition::HeadTruncated},
      {"colour table cut", Bytes(head89.begin(), head89.end() - 1),
       GifRecognition::HeadTruncated},
  };
  for (const RecognitionCase& c : cases) {
    const Bytes exact(c.bytes);
    EXPECT_EQ(ViewOf(exact).Recognition(), c.expected) << c.name;
  }
}

TEST(GifStreamViewTest, ReadsLogicalScreenAndPlacesCursorBehindTable) {
  // A width of 300 needs both bytes of its field, so reading only the low byte would give 44. The
  // table takes 32 * 3 = 96 bytes and the head 13 + 96 = 109, which is where the first block
  // begins.
  const Bytes bytes = Concat({Head(300, 18, 32), Trailer()});
  const GifStreamView view = ViewOf(bytes);
  EXPECT_EQ(view.ScreenWidth(), 300);
  EXPECT_EQ(view.ScreenHeight(), 18);
  EXPECT_EQ(view.GlobalTableBytes(), 96u);
  EXPECT_EQ(view.HeadLength(), 109u);
  EXPECT_EQ(view.Cursor(), 109u);
  EXPECT_EQ(ViewOf(Head(1, 1, 0)).HeadLength(), 13u);
}

TEST(GifStreamViewTest, HeldNothingWalksNothing) {
  GifStreamView view(nullptr, 0);
  EXPECT_EQ(view.PeekBlockKind(), GifBlockKind::Unrecognised);
  EXPECT_FALSE(view.AdvancePastBlock());
  EXPECT_FALSE(view.SkipFrame());
  EXPECT_EQ(view.CountFrames(), 0u);
}

struct BlockCase {
  const char* name;
  Bytes block;
  GifBlockKind kind;
};

// The 300-character comment exceeds the 255 bytes that one sub-block can hold, so measuring it has
// to follow a chain of several sub-blocks.
const BlockCase kWellFormedBlocks[] = {
    {"application", Looping(), GifBlockKind::ApplicationExtension},
    {"comment", Comment(std::string(300, 'c')), GifBlockKind::CommentExtension},
    {"empty comment", Comment(""), GifBlockKind::CommentExtension},
    {"graphic control", GraphicControl(7, 1, 28), GifBlockKind::GraphicControlExtension},
    {"plain text", PlainText("busy"), GifBlockKind::PlainTextExtension},
    {"image", Image(0, 2, 115, 14), GifBlockKind::ImageDescriptor},
    {"image with local table", Image(1, 1, 3, 3, 8), GifBlockKind::ImageDescriptor},
    {"trailer", Trailer(), GifBlockKind::Trailer},
};

TEST(GifStreamViewTest, ClassifiesAndMeasuresEachKindOfBlock) {
  for (const BlockCase& c : kWellFormedBlocks) {
    // The head takes 13 + 2 * 3 = 19 bytes, the offset at which the block starts. The trailer
    // behind it shows that the advance lands exactly on the next block.
    const Bytes bytes = Concat({Head(8, 8, 2), c.block, Trailer()});
    GifStreamView view = ViewOf(bytes);
    EXPECT_EQ(view.PeekBlockKind(), c.kind) << c.name;
    EXPECT_EQ(view.MeasureBlock(), static_cast<std::int64_t>(c.block.size())) << c.name;
    ASSERT_TRUE(view.AdvancePastBlock()) << c.name;
    EXPECT_EQ(view.Cursor(), 19u + c.block.size()) << c.name;
    EXPECT_EQ(view.PeekBlockKind(), GifBlockKind::Trailer) << c.name;
  }
}

TEST(GifStreamViewTest, UnknownIntroducersAndLabelsAreUnrecognised) {
  // Covers unknown labels with and without data, bytes that introduce no block, and an extension
  // introducer at the very end with no label behind it. Even a well-formed sub-block chain is not
  // skipped when its label is unknown: the measure is -1 and the cursor stays at 13.
  const Bytes blocks[] = {Extension(0x99, {1, 2}), Extension(0x00, {}), Bytes{0x00},
                          Bytes{0x2B, 0, 0}, Bytes{0x21}};
  for (const Bytes& block : blocks) {
    const Bytes bytes = Concat({Head(8, 8, 0), block});
    GifStreamView view = ViewOf(bytes);
    EXPECT_EQ(view.PeekBlockKind(), GifBlockKind::Unrecognised);
    EXPECT_EQ(view.MeasureBlock(), -1);
    EXPECT_FALSE(view.AdvancePastBlock());
    EXPECT_EQ(view.Cursor(), 13u);
  }
}

// Every block cut anywhere short of its end runs past the stream: the
// advance fails and leaves the cursor; whole, it may end the stream.
TEST(GifStreamViewTest, BlockCutShortNeverAdvances) {
  for (const BlockCase& c : kWellFormedBlocks) {
    const Bytes whole = Concat({Head(8, 8, 2), c.block});
    // Starts at 19, where nothing of the block is present, and stops one byte short of the whole.
    for (std::size_t length = 19; length < whole.size(); ++length) {
      // Copies the prefix instead of passing a smaller length over the whole buffer, so the
      // missing bytes are not there to be read.
      const Bytes exact(whole.begin(), whole.begin() + length);
      GifStreamView view = ViewOf(exact);
      EXPECT_FALSE(view.AdvancePastBlock()) << c.name << " cut to " << length;
      EXPECT_EQ(view.Cursor(), 19u) << c.name << " cut to " << length;
    }
    GifStreamView view = ViewOf(whole);
    EXPECT_TRUE(view.AdvancePastBlock()) << c.name;
    EXPECT_EQ(view.Cursor(), whole.size()) << c.name;
    EXPECT_EQ(view.PeekBlockKind(), GifBlockKind::Unrecognised) << c.name;
  }
}

// The chain bytes begin at offset 13, behind a head without a table. At 13 there is only a
// terminating zero, which measures 1; at 14 come a count of 3, three data bytes and the zero,
// which measures 5. Offset 19 is the last byte and 20 the end of the stream.
TEST(GifStreamViewTest, MeasuresSubBlockChains) {
  const Bytes bytes = Concat({Head(1, 1, 0), Bytes{0, 3, 'a', 'b', 'c', 0, 255}});
  const GifStreamView view = ViewOf(bytes);
  EXPECT_EQ(view.MeasureSubBlocks(13), 1u);
  EXPECT_EQ(view.MeasureSubBlocks(14), 5u);
  // A count of 255 with no data behind it, and a chain beginning at or
  // beyond the end, both carry past the end of the stream.
  EXPECT_GT(19 + view.MeasureSubBlocks(19), bytes.size());
  EXPECT_GT(20 + view.MeasureSubBlocks(20), bytes.size());
  // The start lies 16 below 2^32. The 64-bit sum keeps it from wrapping round to a small position
  // that would seem to lie inside the stream.
  EXPECT_GT(0xFFFFFFF0ull + view.MeasureSubBlocks(0xFFFFFFF0ull), bytes.size());
}

}  // namespace
