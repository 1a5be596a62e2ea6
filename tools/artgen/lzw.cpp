/*
 * Encodes greedily: the current prefix grows while the table knows the longer string, otherwise
 * its code is written and the longer string gets the next free code. Code width and table contents
 * must change in step with what a decoder can rebuild from the codes alone, so the order of
 * writing, widening and adding entries is part of the format.
 */
#include "lzw.h"

#include <stdexcept>

namespace {

constexpr int kMaxCodeWidth = 12;
constexpr int kTableSize = 1 << kMaxCodeWidth;

class CodeWriter {
 public:
  void write(unsigned code, int width) {
    // At most 7 bits wait here between calls, so a 12-bit code always fits in the buffer.
    buffer_ |= static_cast<uint32_t>(code) << bit_count_;
    bit_count_ += width;
    while (bit_count_ >= 8) {
      bytes_.push_back(static_cast<uint8_t>(buffer_));
      buffer_ >>= 8;
      bit_count_ -= 8;
    }
  }
  std::vector<uint8_t> finish() {
    if (bit_count_ > 0) bytes_.push_back(static_cast<uint8_t>(buffer_));
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t buffer_ = 0;
  int bit_count_ = 0;
};

}  // namespace

std::vector<uint8_t> lzw_encode(const std::vector<uint8_t>& indices, int min_code_size) {
  if (min_code_size < 2 || min_code_size > 8) throw std::invalid_argument("GIF code size is 2 to 8");
  const int alphabet = 1 << min_code_size;
  const unsigned clear_code = alphabet, end_code = alphabet + 1;

  // next_code[prefix * alphabet + symbol]: code of the string prefix+symbol, 0 when absent.
  std::vector<uint16_t> table(static_cast<size_t>(kTableSize) * alphabet);
  unsigned next_free = 0;
  int width = min_code_size + 1;
  CodeWriter out;
  auto clear = [&] {
    // The clear code still goes out at the old width; only the codes after it use the reset one.
    out.write(clear_code, width);
    std::fill(table.begin(), table.end(), 0);
    next_free = end_code + 1;
    width = min_code_size + 1;
  };
  // The decoder defines one entry per code it reads after the first and
  // widens its codes once its next entry needs another bit; so does this.
  auto emit = [&](unsigned code) {
    out.write(code, width);
    // Tested before the caller adds its entry, as the decoder lags one behind. With min_code_size
    // 2, entries start at 6 and the third code after a clear finds next_free at 8: it is written
    // in 3 bits, the next in 4.
    if (next_free >= (1u << width) && width < kMaxCodeWidth) ++width;
  };

  clear();
  if (indices.empty()) {
    out.write(end_code, width);
    return out.finish();
  }
  for (uint8_t index : indices)
    if (index >= alphabet) throw std::invalid_argument("colour index beyond the code size");

  unsigned prefix = indices[0];
  for (size_t i = 1; i < indices.size(); ++i) {
    const uint8_t symbol = indices[i];
    uint16_t& extended = table[static_cast<size_t>(prefix) * alphabet + symbol];
    // Zero can mean absent because new strings get codes above end_code.
    if (extended != 0) {
      prefix = extended;
      continue;
    }
    emit(prefix);
    if (next_free < kTableSize) {
      extended = static_cast<uint16_t>(next_free++);
    } else {
      clear();
    }
    prefix = symbol;
  }
  // The last match is still pending; writing it may also widen the end code.
  emit(prefix);
  out.write(end_code, width);
  return out.finish();
}
