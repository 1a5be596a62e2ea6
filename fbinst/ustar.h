#pragma once
#include <array>
#include <cstdint>
#include <string>

// The plain ustar archive that load writes into the extended area, which
// a boot loader reads as a file system: per file a 512-byte header, then
// its bytes padded to 512, and two zero blocks at the end.
namespace fbinst {

constexpr std::uint64_t kUstarBlockBytes = 512;
constexpr std::uint64_t kUstarEndBytes = 2 * kUstarBlockBytes;

// A regular file's header (mode 0644, owner 0, time 0); name up to 99 bytes.
std::array<unsigned char, kUstarBlockBytes> UstarHeader(const std::string& name,
                                                        std::uint64_t size);
// Header and padded bytes of one file.
std::uint64_t UstarFileBytes(std::uint64_t size);
std::uint64_t UstarPadding(std::uint64_t size);

}  // namespace fbinst
