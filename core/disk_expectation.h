#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What the program saw of the disk the user chose, handed to the formatting
// tool in a file beside it (kChosenDiskFileName) for the length of one job,
// so that the tool writes only that disk: a stick swapped for another after
// the listing gets the same token, "(hd1)" or "H:", from the system.
//
// The file holds CR LF lines "device=TOKEN", and where the program knew
// them "disk=N" (the disk the token named) and "sectors=S" (that disk's size
// as the tool's listing gave it).
namespace fbinst {

struct DiskExpectation {
  std::string device;
  std::optional<int> diskNumber;
  std::optional<std::uint64_t> sectors;
};

std::string FormatDiskExpectation(const DiskExpectation& expectation);
// Nothing unless the text is such a file: a device token, every line known
// and none twice.
std::optional<DiskExpectation> ParseDiskExpectation(const std::string& text);

}  // namespace fbinst
