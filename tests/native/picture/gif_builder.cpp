/*
 * Assembles GIF streams as byte vectors, one block per call, which a test joins with Concat in
 * stream order: head, extensions and images, trailer. Image and SolidImage only choose the pixels;
 * ImageOf writes the descriptor and passes the pixels through UncompressedLzw and SubBlocks. The
 * functions share no state, and nothing checks that the blocks put together form a valid stream.
 */
#include "gif_builder.h"

#include <algorithm>

namespace gif_builder {
namespace {

// GIF stores numbers low byte first: 300 becomes 0x2C 0x01.
void PutU16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<unsigned char>(value & 0xFF));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

// Packed-field bits for a colour table of `entries` colours.
unsigned char TableBits(unsigned entries) {
  // The top bit says that a table follows, and the low three bits hold n for a table of 2^(n+1)
  // colours: 4 entries give 0x81, 256 give 0x87. Zero entries leave the flag clear.
  if (entries == 0) return 0;
  unsigned char n = 0;
  while ((2u << n) < entries) ++n;
  return static_cast<unsigned char>(0x80 | n);
}

void PutTable(Bytes& out, unsigned entries) {
  for (unsigned i = 0; i < entries; ++i) {
    // Red and blue wrap past 255, but green falls by one at each step, so no two of up to 256
    // entries are alike.
    out.push_back(static_cast<unsigned char>(i * 7));
    out.push_back(static_cast<unsigned char>(255 - i));
    out.push_back(static_cast<unsigned char>(i * 3));
  }
}

// Minimum code size 2: colours 0-3, clear code 4, end code 5, all codes
// three bits wide because a clear precedes every literal.
Bytes UncompressedLzw(const Bytes& indices) {
  Bytes out;
  unsigned accumulator = 0;
  int bits = 0;
  // Codes are packed from the lowest bit up. For the single index 1 the codes 4, 1, 5 make 4 + 8 +
  // 320 = 0x14C, which comes out as 0x4C and then 0x01.
  auto put = [&](unsigned code) {
    accumulator |= code << bits;
    bits += 3;
    while (bits >= 8) {
      out.push_back(static_cast<unsigned char>(accumulator & 0xFF));
      accumulator >>= 8;
      bits -= 8;
    }
  };
  for (unsigned char index : indices) {
    put(4);
    // The mask keeps a literal from turning into the clear or end code.
    put(index & 3u);
  }
  put(5);
  // The last bits go out in a byte of their own, its upper bits zero.
  if (bits > 0) out.push_back(static_cast<unsigned char>(accumulator));
  return out;
}

Bytes ImageOf(std::uint16_t left, std::uint16_t top, std::uint16_t width,
              std::uint16_t height, unsigned localTableEntries, const Bytes& indices) {
  Bytes out{0x2C};
  PutU16(out, left);
  PutU16(out, top);
  PutU16(out, width);
  PutU16(out, height);
  out.push_back(TableBits(localTableEntries));
  PutTable(out, localTableEntries);
  out.push_back(2);  // minimum code size
  const Bytes data = SubBlocks(UncompressedLzw(indices));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// 600 bytes become chunks of 255, 255 and 90, each behind its count, then a 0. Empty data gives
// the 0 alone. No chunk has count 0, since that would end the chain early.
Bytes SubBlocks(const Bytes& data) {
  Bytes out;
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t count = std::min<std::size_t>(255, data.size() - at);
    out.push_back(static_cast<unsigned char>(count));
    out.insert(out.end(), data.begin() + at, data.begin() + at + count);
  }
  out.push_back(0);
  return out;
}

Bytes Head(std::uint16_t width, std::uint16_t height, unsigned tableEntries,
           const char* version) {
  const std::string signature = std::string("GIF") + version;
  Bytes out(signature.begin(), signature.end());
  PutU16(out, width);
  PutU16(out, height);
  out.push_back(TableBits(tableEntries));
  out.push_back(0);  // background colour index
  out.push_back(0);  // pixel aspect ratio
  PutTable(out, tableEntries);
  return out;
}

Bytes GraphicControl(std::uint16_t delay, unsigned disposal,
                     int transparentIndex) {
  // Disposal 1 with a transparent index gives the packed byte 1 << 2 | 1 = 5. A negative index
  // clears the flag and is stored as 0.
  Bytes out{0x21, 0xF9, 0x04};
  out.push_back(static_cast<unsigned char>((disposal & 7) << 2 |
                                           (transparentIndex >= 0 ? 1 : 0)));
  PutU16(out, delay);
  out.push_back(static_cast<unsigned char>(transparentIndex >= 0 ? transparentIndex : 0));
  out.push_back(0);
  return out;
}

Bytes Head(std::uint16_t width, std::uint16_t height, std::initializer_list<Rgb> palette) {
  Bytes out = Head(width, height, 0);
  // Byte 10 is the packed field, behind 6 signature bytes and two 16-bit sizes. The call above
  // wrote it for no table, so it is set again before the colours are appended.
  out[10] = TableBits(static_cast<unsigned>(palette.size()));
  for (const Rgb& colour : palette) out.insert(out.end(), {colour.red, colour.green, colour.blue});
  return out;
}

Bytes Image(std::uint16_t left, std::uint16_t top, std::uint16_t width,
            std::uint16_t height, unsigned localTableEntries) {
  Bytes indices(std::size_t{width} * height);
  // Colours alternate over the whole image, not per row: at width 3 the rows run 0 1 0, then 1 0
  // 1.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<unsigned char>(i & 1);
  return ImageOf(left, top, width, height, localTableEntries, indices);
}

Bytes SolidImage(std::uint16_t left, std::uint16_t top, std::uint16_t width,
                 std::uint16_t height, unsigned char colourIndex) {
  return ImageOf(left, top, width, height, 0, Bytes(std::size_t{width} * height, colourIndex));
}

Bytes Comment(const std::string& text) {
  return Extension(0xFE, Bytes(text.begin(), text.end()));
}

Bytes Looping() {
  const std::string identifier = "NETSCAPE2.0";
  // 0x0B is the identifier's length. The last part is a sub-block of 3 bytes (1 and a 16-bit loop
  // count of 0) and the terminator, 19 bytes in all.
  return Concat({{0x21, 0xFF, 0x0B}, Bytes(identifier.begin(), identifier.end()), {3, 1, 0, 0, 0}});
}

Bytes PlainText(const std::string& text) {
  // 0x0C counts the 12 bytes up to the text: four 16-bit grid values and four single bytes.
  Bytes out{0x21, 0x01, 0x0C};
  PutU16(out, 0);  // text grid left, top, width, height
  PutU16(out, 0);
  PutU16(out, 64);
  PutU16(out, 16);
  out.insert(out.end(), {8, 16, 1, 0});  // cell size, foreground, background
  const Bytes data = SubBlocks(Bytes(text.begin(), text.end()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes Extension(unsigned char label, const Bytes& data) {
  Bytes out{0x21, label};
  const Bytes chain = SubBlocks(data);
  out.insert(out.end(), chain.begin(), chain.end());
  return out;
}

Bytes Trailer() { return Bytes{0x3B}; }

}  // namespace gif_builder
