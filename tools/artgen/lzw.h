#pragma once

#include <cstdint>
#include <vector>

// GIF's variant of LZW: codes of growing width (up to 12 bits) packed least
// significant bit first, a clear code first and whenever the table is full,
// and the end code last. Every index must be below 1 << min_code_size.
// Returns the packed code stream, not yet cut into sub-blocks.
std::vector<uint8_t> lzw_encode(const std::vector<uint8_t>& indices, int min_code_size);
