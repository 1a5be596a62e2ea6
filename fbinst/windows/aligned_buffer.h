/*
 * Hands out heap memory at a chosen alignment by allocating a little too much and starting at the
 * first aligned byte.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace fbinst {

// A heap buffer whose first byte sits on an alignment boundary.
class AlignedBuffer {
 public:
  // For 512 bytes aligned to 512, 1023 are allocated, so up to 511 can be skipped; alignment must
  // be a power of two, as std::align requires.
  AlignedBuffer(std::size_t bytes, std::size_t alignment)
      : m_storage(new unsigned char[bytes + alignment - 1]) {
    void* start = m_storage.get();
    std::size_t space = bytes + alignment - 1;
    m_data = static_cast<unsigned char*>(std::align(alignment, bytes, start, space));
  }

  unsigned char* data() const { return m_data; }

  static bool IsAligned(const void* address, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(address) % alignment == 0;
  }

 private:
  std::unique_ptr<unsigned char[]> m_storage;
  unsigned char* m_data = nullptr;
};

}  // namespace fbinst
