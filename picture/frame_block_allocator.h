#pragma once
#include <cstdint>

// Supplies the memory block that receives one cut frame stream. Whoever
// asks for the cut owns the block and decides how it is freed.
class FrameBlockAllocator {
 public:
  // Returns `size` writable bytes, or null when they cannot be had.
  virtual unsigned char* Allocate(std::uint32_t size) = 0;

 protected:
  ~FrameBlockAllocator() = default;
};
