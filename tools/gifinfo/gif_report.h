#pragma once
#include <cstdint>
#include <ostream>

// Writes what the frame splitter makes of a stream: a line on the head and
// one line for each frame it would cut, or "not a gif".
void WriteGifReport(const unsigned char* bytes, std::uint32_t length,
                    std::ostream& out);
