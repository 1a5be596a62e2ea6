/*
 * Prints a head line, then one line for each frame cut from the stream. A stream that is not
 * recognised, or whose head is cut short, gets a single line and none of its dimensions are read.
 */
#include "gif_report.h"

#include "frame_block_allocator.h"
#include "gif_stream_view.h"

void WriteGifReport(const unsigned char* bytes, std::uint32_t length,
                    std::ostream& out) {
  GifStreamView stream(bytes, length);
  switch (stream.Recognition()) {
    case GifRecognition::NotGif:
      out << "not a gif\n";
      return;
    case GifRecognition::HeadTruncated:
      out << "gif head truncated\n";
      return;
    case GifRecognition::Gif:
      break;
  }

  out << "gif " << stream.ScreenWidth() << 'x' << stream.ScreenHeight()
      << " table " << stream.GlobalTableBytes() << " frames "
      << stream.CountFrames() << '\n';

  ReusedFrameBuffer buffer;
  GifFrame frame;
  std::uint32_t streamLength = 0;
  // The cutting call is the loop condition: each success refills the same buffer, frame and
  // length, and the first failure ends the report.
  for (int number = 1; stream.CutNextFrame(buffer, frame, streamLength); ++number) {
    out << "frame " << number << ": " << frame.left << ',' << frame.top << ' '
        << frame.width << 'x' << frame.height << " delay " << frame.delay
        << " disposal " << frame.disposal << " stream " << streamLength << '\n';
  }
}
