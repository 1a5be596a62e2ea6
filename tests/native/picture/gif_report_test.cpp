// The lines gifinfo prints for a stream.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gif_builder.h"
#include "gif_report.h"

namespace {

using namespace gif_builder;

std::string ReportOf(const Bytes& bytes) {
  std::ostringstream out;
  WriteGifReport(bytes.data(), static_cast<std::uint32_t>(bytes.size()), out);
  return out.str();
}

// The table size is in bytes, 32 colours of 3 bytes making 96. Each stream length is the head, the
// frame's own blocks and one trailer byte; the looping extension is left out. The delay 65535 is
// the largest 16-bit value and must not print as -1, which stands for a frame without a graphic
// control.
TEST(GifReportTest, DescribesHeadAndEveryFrameItWouldCut) {
  const Bytes head = Head(120, 18, 32);
  const Bytes frame1 = Concat({GraphicControl(65535, 2), Image(1, 2, 3, 4)});
  const Bytes frame2 = Image(5, 6, 7, 8);
  const std::string expected =
      "gif 120x18 table 96 frames 2\n"
      "frame 1: 1,2 3x4 delay 65535 disposal 2 stream " +
      std::to_string(head.size() + frame1.size() + 1) +
      "\n"
      "frame 2: 5,6 7x8 delay -1 disposal 0 stream " +
      std::to_string(head.size() + frame2.size() + 1) + "\n";
  EXPECT_EQ(ReportOf(Concat({head, Looping(), frame1, frame2, Trailer()})), expected);
}

TEST(GifReportTest, NamesStreamsThatHoldNoGifHead) {
  EXPECT_EQ(ReportOf(Bytes{'B', 'M', 0, 0}), "not a gif\n");
  EXPECT_EQ(ReportOf(Head(1, 1, 0, "88a")), "not a gif\n");
  // The signature is complete but only one byte of the screen descriptor follows, so this is a
  // truncated head and not a foreign file.
  EXPECT_EQ(ReportOf(Bytes{'G', 'I', 'F', '8', '9', 'a', 1}), "gif head truncated\n");
  EXPECT_EQ(ReportOf(Concat({Head(4, 2, 0), Trailer()})), "gif 4x2 table 0 frames 0\n");
}

}  // namespace
