/*
 * Computes CRC-32 over data that arrives in pieces. The tables are built once, on first use; Add
 * then folds sixteen bytes per round into the running state and finishes the rest bytewise, so
 * where the pieces are split does not change the result.
 */
#include "crc32.h"

#include <array>

namespace fbinst {
namespace {

// Slicing by sixteen: sixteen independent table lookups per sixteen bytes,
// several times the byte-wise loop's speed, on the 100 MiB archives that
// load reads through twice.
constexpr std::size_t kSlices = 16;
using Tables = std::array<std::array<std::uint32_t, 256>, kSlices>;

// Entry [t][i] is what byte i contributes once t zero bytes have followed it. Row 0 must be
// complete first, because every later row looks up arbitrary entries of it.
Tables MakeTables() {
  Tables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // For i = 0x80, seven shifts leave 1, and the eighth gives 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][i] = c;
  }
  for (std::uint32_t i = 0; i < 256; ++i)
    for (std::size_t t = 1; t < kSlices; ++t)
      tables[t][i] = (tables[t - 1][i] >> 8) ^ tables[0][tables[t - 1][i] & 0xFF];
  return tables;
}

const Tables& CrcTables() {
  static const Tables tables = MakeTables();
  return tables;
}

std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

void Crc32::Add(const void* data, std::size_t size) {
  const Tables& t = CrcTables();
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint32_t c = m_state;
  for (; size >= kSlices; size -= kSlices, p += kSlices) {
    // The state is 32 bits wide, so it mixes into the first four bytes only.
    const std::uint32_t w0 = c ^ Le32(p);
    const std::uint32_t w1 = Le32(p + 4);
    const std::uint32_t w2 = Le32(p + 8);
    const std::uint32_t w3 = Le32(p + 12);
    // A byte's table number is how many bytes of the block follow it: the first has 15, the last
    // 0.
    c = t[15][w0 & 0xFF] ^ t[14][(w0 >> 8) & 0xFF] ^ t[13][(w0 >> 16) & 0xFF] ^ t[12][w0 >> 24] ^
        t[11][w1 & 0xFF] ^ t[10][(w1 >> 8) & 0xFF] ^ t[9][(w1 >> 16) & 0xFF] ^ t[8][w1 >> 24] ^
        t[7][w2 & 0xFF] ^ t[6][(w2 >> 8) & 0xFF] ^ t[5][(w2 >> 16) & 0xFF] ^ t[4][w2 >> 24] ^
        t[3][w3 & 0xFF] ^ t[2][(w3 >> 8) & 0xFF] ^ t[1][(w3 >> 16) & 0xFF] ^ t[0][w3 >> 24];
  }
  for (; size > 0; --size, ++p) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  m_state = c;
}

std::uint32_t Crc32Of(const void* data, std::size_t size) {
  Crc32 crc;
  crc.Add(data, size);
  return crc.Value();
}

}  // namespace fbinst
