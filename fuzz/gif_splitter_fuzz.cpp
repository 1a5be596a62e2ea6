// Fuzz target for the GIF frame splitter. Whatever the bytes, counting and
// cutting stay inside them (AddressSanitizer sees any read past the input,
// which libFuzzer hands over in an allocation of its exact size), stop at
// the same block, and every cut frame stream is a GIF of exactly one frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gif_stream_view.h"

namespace {

class ExactBlock final : public FrameBlockAllocator {
 public:
  unsigned char* Allocate(std::uint32_t size) override {
    m_bytes.assign(size, 0);
    return m_bytes.data();
  }
  const std::vector<unsigned char>& Bytes() const { return m_bytes; }

 private:
  std::vector<unsigned char> m_bytes;
};

void Require(bool condition) {
  if (!condition) std::abort();
}

// The frame stream repeats the source's head and holds the one frame, with
// the same delay and disposal.
void CheckFrameStream(const unsigned char* source, const GifStreamView& stream,
                      const std::vector<unsigned char>& cut, const GifFrame& frame) {
  const std::uint32_t headLength = stream.HeadLength();
  Require(cut.size() > headLength && cut.back() == 0x3B);
  Require(std::memcmp(cut.data(), source, headLength) == 0);

  GifStreamView alone(cut.data(), static_cast<std::uint32_t>(cut.size()));
  Require(alone.Recognition() == GifRecognition::Gif);
  Require(alone.CountFrames() == 1);
  ExactBlock again;
  GifFrame recut;
  std::uint32_t length = 0;
  Require(alone.CutNextFrame(again, recut, length) != nullptr);
  Require(again.Bytes() == cut && length == cut.size());
  Require(recut.delay == frame.delay && recut.disposal == frame.disposal);
  Require(alone.PeekBlockKind() == GifBlockKind::Trailer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GifStreamView stream(data, static_cast<std::uint32_t>(size));
  const std::uint32_t counted = stream.CountFrames();

  ExactBlock block;
  GifFrame frame;
  std::uint32_t streamLength = 0;
  std::uint32_t cut = 0;
  while (stream.CutNextFrame(block, frame, streamLength)) {
    Require(streamLength == block.Bytes().size());
    CheckFrameStream(data, stream, block.Bytes(), frame);
    ++cut;
  }
  Require(cut == counted);
  return 0;
}
