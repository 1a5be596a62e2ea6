#include "ustar.h"

#include <cstring>

namespace fbinst {
namespace {

// A NUL-terminated octal number filling `width` bytes.
void PutOctal(unsigned char* at, std::size_t width, std::uint64_t value) {
  for (std::size_t i = width - 1; i-- > 0; value >>= 3)
    at[i] = static_cast<unsigned char>('0' + (value & 7));
  at[width - 1] = 0;
}

}  // namespace

std::array<unsigned char, kUstarBlockBytes> UstarHeader(const std::string& name,
                                                        std::uint64_t size) {
  std::array<unsigned char, kUstarBlockBytes> h{};
  std::memcpy(&h[0], name.data(), name.size() < 100 ? name.size() : 99);
  PutOctal(&h[100], 8, 0644);  // mode
  PutOctal(&h[108], 8, 0);     // uid
  PutOctal(&h[116], 8, 0);     // gid
  PutOctal(&h[124], 12, size);
  PutOctal(&h[136], 12, 0);    // mtime
  h[156] = '0';                // a regular file
  std::memcpy(&h[257], "ustar", 6);
  h[263] = '0';
  h[264] = '0';
  // The checksum is taken with its own field as blanks.
  std::memset(&h[148], ' ', 8);
  unsigned sum = 0;
  for (const unsigned char b : h) sum += b;
  PutOctal(&h[148], 7, sum);
  h[155] = ' ';
  return h;
}

std::uint64_t UstarPadding(std::uint64_t size) {
  return (kUstarBlockBytes - size % kUstarBlockBytes) % kUstarBlockBytes;
}

std::uint64_t UstarFileBytes(std::uint64_t size) {
  return kUstarBlockBytes + size + UstarPadding(size);
}

}  // namespace fbinst
