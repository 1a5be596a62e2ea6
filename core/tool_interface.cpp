#include "tool_interface.h"

#include <cctype>

namespace fbinst {

const std::vector<std::string>& HddFormatOptions() {
  static const std::vector<std::string> options = {"--extended", "105m", "--force", "--fat32",
                                                   "--align", "--primary", "8m"};
  return options;
}

const std::vector<std::string>& ZipFormatOptions() {
  static const std::vector<std::string> options = {
      "--extended", "105m", "--force", "--zip", "--fat32", "--align", "--primary", "8m"};
  return options;
}

const std::vector<std::string>& RawFormatOptions() {
  static const std::vector<std::string> options = {"--raw", "--force"};
  return options;
}

std::string FormatListingLine(int diskNumber, std::uint64_t sectors, bool bootLayout) {
  constexpr std::uint64_t kSectorsPerMiB = 2048;
  constexpr std::uint64_t kMiBPerGiB = 1024;
  const std::uint64_t mebibytes = (sectors + kSectorsPerMiB / 2) / kSectorsPerMiB;
  const bool inGiB = mebibytes >= kMiBPerGiB;
  const std::uint64_t rounded =
      inGiB ? (sectors + kSectorsPerMiB * kMiBPerGiB / 2) / (kSectorsPerMiB * kMiBPerGiB)
            : mebibytes;
  return "(hd" + std::to_string(diskNumber) + "): " + std::to_string(sectors) + " (" +
         std::to_string(rounded) + (inGiB ? "g" : "m") + ")" + (bootLayout ? " *" : "");
}

std::optional<std::uint64_t> ListedSectors(const std::string& line) {
  const std::size_t from = line.find("): ");
  if (from == std::string::npos || line.compare(0, 3, "(hd") != 0) return std::nullopt;
  const std::size_t start = from + 3;
  std::size_t end = start;
  while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
  // Past 19 digits a count no longer fits 64 bits.
  if (end == start || end - start > 19 || line.compare(end, 2, " (") != 0) return std::nullopt;
  return std::stoull(line.substr(start, end - start));
}

}  // namespace fbinst
