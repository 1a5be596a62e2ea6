#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Builds GIF streams block by block for tests. Images carry real LZW data
// (one literal code per clear, so never compressed), so that a picture
// decoder accepts them.
namespace gif_builder {

using Bytes = std::vector<unsigned char>;

Bytes Concat(std::initializer_list<Bytes> parts);

// Data split into sub-blocks of at most 255 bytes, with the terminator.
Bytes SubBlocks(const Bytes& data);

// Header and logical screen descriptor, then the global colour table of
// `tableEntries` colours (0 for none, else a power of two from 2 to 256).
Bytes Head(std::uint16_t width, std::uint16_t height, unsigned tableEntries,
           const char* version = "89a");
struct Rgb {
  unsigned char red, green, blue;
};
// The same with a global colour table of these colours (2 or 4 of them).
Bytes Head(std::uint16_t width, std::uint16_t height, std::initializer_list<Rgb> palette);
Bytes GraphicControl(std::uint16_t delay, unsigned disposal,
                     int transparentIndex = -1);
// An image of colours 0 and 1, with a local colour table when
// `localTableEntries` is not 0.
Bytes Image(std::uint16_t left, std::uint16_t top, std::uint16_t width,
            std::uint16_t height, unsigned localTableEntries = 0);
// An image of one colour of the global table (index 0 to 3).
Bytes SolidImage(std::uint16_t left, std::uint16_t top, std::uint16_t width,
                 std::uint16_t height, unsigned char colourIndex);
Bytes Comment(const std::string& text);
Bytes Looping();  // the looping application extension, loop count 0
Bytes PlainText(const std::string& text);
Bytes Extension(unsigned char label, const Bytes& data);
Bytes Trailer();

}  // namespace gif_builder
