#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the program relies on of the formatting tool "fbinst": its command
// forms (fbinst DEVICE COMMAND OPTIONS, or fbinst -l) and its disk listing.

namespace fbinst {

constexpr char kListOption[] = "-l";
constexpr char kFormatCommand[] = "format";
constexpr char kLoadCommand[] = "load";
constexpr char kPackCommand[] = "pack";

// Options of "format" for the two boot layouts and for the plain layout.
const std::vector<std::string>& HddFormatOptions();
const std::vector<std::string>& ZipFormatOptions();
const std::vector<std::string>& RawFormatOptions();

// One line of the listing, in the tool's format "%s: %lu (%d%c)%s": the
// disk name "(hdN)", its size in 512-byte sectors, the size rounded to whole
// mebibytes ("m"), or gibibytes ("g") from 1024 MiB on, and " *" when the
// disk carries the tool's boot layout. The sector count is printed in full
// also past 32 bits (a 2 TiB disk has 4294967296 sectors).
std::string FormatListingLine(int diskNumber, std::uint64_t sectors, bool bootLayout);

}  // namespace fbinst
