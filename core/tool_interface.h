#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the program relies on of the formatting tool "fbinst": its command
// forms (fbinst DEVICE COMMAND OPTIONS, or fbinst -l) and its disk listing.

namespace fbinst {

constexpr char kListOption[] = "-l";
constexpr char kFormatCommand[] = "format";
constexpr char kLoadCommand[] = "load";
constexpr char kPackCommand[] = "pack";

// The tool's whole reason when the system refuses it a disk for lack of
// rights (exit code 3): the program was not started as administrator. The
// program shows it, and tells a listing that lacked rights by it.
constexpr char kNeedsAdministratorReason[] =
    "需要管理员权限：请右键单击本程序，选择“以管理员身份运行”";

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
// The size in sectors that such a line gives; nothing for another line.
std::optional<std::uint64_t> ListedSectors(const std::string& line);

}  // namespace fbinst
