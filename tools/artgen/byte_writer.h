/*
 * Builds a byte buffer from front to back. Wider fields are split by shifts down to single bytes,
 * so their order does not depend on the host's.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Appends little-endian fields to a byte buffer, as every Windows and GIF
// file header wants them.
class ByteWriter {
 public:
  void u8(unsigned value) { bytes_.push_back(static_cast<uint8_t>(value)); }
  // Bits above the sixteenth are dropped: 0x12345 is stored as 45 23.
  void u16(unsigned value) {
    u8(value & 0xFF);
    u8((value >> 8) & 0xFF);
  }
  void u32(uint32_t value) {
    u16(value & 0xFFFF);
    u16(value >> 16);
  }
  void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
  void text(std::string_view ascii) { bytes_.insert(bytes_.end(), ascii.begin(), ascii.end()); }
  void append(const std::vector<uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
  void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }

  std::size_t size() const { return bytes_.size(); }
  // Moves the buffer out, so size() has to be read before this call.
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};
