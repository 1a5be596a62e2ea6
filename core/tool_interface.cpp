#include "tool_interface.h"

#include <cstdio>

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

std::string FormatListingLine(int diskNumber, unsigned long sectors, bool bootLayout) {
  constexpr unsigned long kSectorsPerMiB = 2048;
  constexpr unsigned long kMiBPerGiB = 1024;
  const unsigned long mebibytes = (sectors + kSectorsPerMiB / 2) / kSectorsPerMiB;
  const bool inGiB = mebibytes >= kMiBPerGiB;
  const unsigned long rounded =
      inGiB ? (sectors + kSectorsPerMiB * kMiBPerGiB / 2) / (kSectorsPerMiB * kMiBPerGiB)
            : mebibytes;

  const std::string name = "(hd" + std::to_string(diskNumber) + ")";
  char line[96];
  std::snprintf(line, sizeof line, "%s: %lu (%d%c)%s", name.c_str(), sectors,
                static_cast<int>(rounded), inGiB ? 'g' : 'm', bootLayout ? " *" : "");
  return line;
}

}  // namespace fbinst
