/*
 * Serialises an animation into a GIF stream through one ByteWriter. The palette size is checked
 * first, because its bit count goes into the screen header and also sets the code size handed to
 * the LZW encoder for each frame. Frames are written in list order, and an invalid palette or
 * frame throws, so no partial stream is returned.
 */
#include "gif_writer.h"

#include <algorithm>
#include <stdexcept>

#include "byte_writer.h"
#include "lzw.h"

namespace {

// log2 of the palette size, which is a power of two from 2 to 256.
int table_bits(size_t palette_size) {
  for (int bits = 1; bits <= 8; ++bits)
    if (palette_size == (1u << bits)) return bits;
  throw std::invalid_argument("GIF colour tables hold 2 to 256 entries, a power of two");
}

// Each block is led by its length in one byte, hence the limit of 255, and a zero length ends the
// chain: 300 bytes become blocks of 255 and 45, then the zero. Empty data gives the zero alone.
void write_sub_blocks(ByteWriter& out, const std::vector<uint8_t>& data) {
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t length = std::min<size_t>(255, data.size() - at);
    out.u8(static_cast<unsigned>(length));
    out.append({data.begin() + at, data.begin() + at + length});
  }
  out.u8(0);
}

// The control extension applies to the image that follows it, so the two must stay in this order.
void write_frame(ByteWriter& out, const GifFrame& frame, int transparent_index, int min_code_size) {
  if (frame.indices.size() != static_cast<size_t>(frame.area.width) * frame.area.height)
    throw std::invalid_argument("frame pixels do not fill its area");

  out.u8(0x21), out.u8(0xF9), out.u8(4);  // graphic control extension
  // Disposal sits above the two lowest bits: 2 gives 9 with the transparency flag, which is set
  // for every frame.
  out.u8((frame.disposal << 2) | 1);     // disposal, transparency flag
  out.u16(frame.delay_centiseconds);
  out.u8(transparent_index);
  out.u8(0);

  out.u8(0x2C);  // image descriptor
  out.u16(frame.area.left), out.u16(frame.area.top);
  out.u16(frame.area.width), out.u16(frame.area.height);
  out.u8(0);  // no local colour table, not interlaced
  out.u8(min_code_size);
  write_sub_blocks(out, lzw_encode(frame.indices, min_code_size));
}

}  // namespace

std::vector<uint8_t> encode_gif(const GifAnimation& animation) {
  const int bits = table_bits(animation.palette.size());
  ByteWriter out;
  out.text("GIF89a");
  out.u16(animation.width), out.u16(animation.height);
  // Both fields hold the bit count less one: 32 colours are 5 bits, giving 0x80 | 0x40 | 4 = 0xC4.
  out.u8(0x80 | ((bits - 1) << 4) | (bits - 1));  // global table, colour resolution, table size
  out.u8(animation.background_index);
  out.u8(0);  // no aspect ratio
  for (const Rgba& c : animation.palette) out.u8(c.r), out.u8(c.g), out.u8(c.b);

  out.u8(0x21), out.u8(0xFF), out.u8(11);
  out.text("NETSCAPE2.0");
  out.u8(3), out.u8(1), out.u16(animation.loop_count), out.u8(0);

  // GIF allows no code size below 2, even for a palette of two colours.
  const int min_code_size = std::max(2, bits);
  for (const GifFrame& frame : animation.frames) write_frame(out, frame, animation.transparent_index, min_code_size);
  out.u8(0x3B);
  return out.take();
}
