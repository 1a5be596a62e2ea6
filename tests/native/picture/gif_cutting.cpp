/*
 * Runs the splitter over a whole GIF and gathers what it yields. Frames are counted first, then
 * cut from the same stream until CutNextFrame returns null, so tests can compare both numbers.
 */
#include "gif_cutting.h"

#include <gtest/gtest.h>

namespace {

class KeepingAllocator final : public FrameBlockAllocator {
 public:
  unsigned char* Allocate(std::uint32_t size) override {
    m_blocks.emplace_back(size);
    return m_blocks.back().data();
  }
  gif_builder::Bytes& Last() { return m_blocks.back(); }

 private:
  // When the outer vector grows, the blocks are moved with their buffers, so pointers handed out
  // earlier stay valid.
  std::vector<gif_builder::Bytes> m_blocks;
};

}  // namespace

SplitResult Split(const gif_builder::Bytes& bytes) {
  // An exact copy, so that a read past the end leaves the allocation.
  const gif_builder::Bytes exact(bytes);
  GifStreamView stream(exact.data(), static_cast<std::uint32_t>(exact.size()));
  SplitResult result;
  result.recognition = stream.Recognition();
  result.counted = stream.CountFrames();

  KeepingAllocator allocator;
  GifFrame frame;
  std::uint32_t streamLength = 0;
  while (unsigned char* block = stream.CutNextFrame(allocator, frame, streamLength)) {
    EXPECT_EQ(block, allocator.Last().data());
    EXPECT_EQ(streamLength, allocator.Last().size());
    result.frames.push_back({frame, allocator.Last()});
  }
  return result;
}
