#pragma once
#include <cstddef>
#include <cstdint>

// Little-endian fields of on-disk structures (MBR, FAT32, our records, the
// archive), read and written byte by byte so that no host order or
// alignment leaks in.
namespace fbinst {

inline void PutLe(unsigned char* at, std::uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}
inline std::uint64_t GetLe(const unsigned char* at, std::size_t bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = bytes; i-- > 0;) value = value << 8 | at[i];
  return value;
}

inline void PutU16(unsigned char* at, std::uint16_t value) { PutLe(at, value, 2); }
inline void PutU32(unsigned char* at, std::uint32_t value) { PutLe(at, value, 4); }
inline void PutU64(unsigned char* at, std::uint64_t value) { PutLe(at, value, 8); }
inline std::uint16_t GetU16(const unsigned char* at) { return static_cast<std::uint16_t>(GetLe(at, 2)); }
inline std::uint32_t GetU32(const unsigned char* at) { return static_cast<std::uint32_t>(GetLe(at, 4)); }
inline std::uint64_t GetU64(const unsigned char* at) { return GetLe(at, 8); }

}  // namespace fbinst
