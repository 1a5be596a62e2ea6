#pragma once
#include <cstddef>
#include <cstdint>

// CRC-32 as zip, PNG and Ethernet use it (reflected polynomial 0xEDB88320,
// initial value and final XOR 0xFFFFFFFF). Feed the bytes piece by piece:
// Crc32 crc; crc.Add(a, n); crc.Add(b, m); crc.Value().
namespace fbinst {

class Crc32 {
 public:
  void Add(const void* data, std::size_t size);
  std::uint32_t Value() const { return ~m_state; }

 private:
  std::uint32_t m_state = 0xFFFFFFFFu;
};

std::uint32_t Crc32Of(const void* data, std::size_t size);

}  // namespace fbinst
