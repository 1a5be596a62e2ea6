#pragma once
#include <cstdint>
#include <vector>

// Supplies the memory block that receives one cut frame stream. Whoever
// asks for the cut owns the block and decides how it is freed.
class FrameBlockAllocator {
 public:
  // Returns `size` writable bytes, or null when they cannot be had.
  virtual unsigned char* Allocate(std::uint32_t size) = 0;

 protected:
  ~FrameBlockAllocator() = default;
};

// For callers that only measure the frames they cut: one buffer serves every
// frame, each cut overwriting the one before.
class ReusedFrameBuffer final : public FrameBlockAllocator {
 public:
  unsigned char* Allocate(std::uint32_t size) override {
    m_bytes.resize(size);
    return m_bytes.data();
  }

 private:
  std::vector<unsigned char> m_bytes;
};
