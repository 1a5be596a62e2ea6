/*
 * Builds two tables from the environment, image files by disk number and disk numbers by drive
 * letter, and resolves a device token through them. A "(hdN)" token needs one lookup, a drive
 * letter two. Names and mappings that do not fit the patterns are passed over silently.
 */
#include "disk_set.h"

#include <cctype>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

DiskSet DiskSet::FromEnvironment() {
  DiskSet set;
  const std::string folder = Environment("FBINST_DISKS");
  std::error_code error;
  if (!folder.empty()) {
    // Six digits at most keep std::stoi within int. The whole name must match, so "hd1.img.bak" is
    // not a disk.
    static const std::regex imageName("hd([0-9]{1,6})\\.img");
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      std::smatch match;
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && std::regex_match(name, match, imageName))
        set.m_disks[std::stoi(match[1])] = entry.path();
    }
  }
  std::istringstream drives(Environment("FBINST_DRIVES"));
  std::string mapping;
  static const std::regex driveMapping("([A-Za-z]):=([0-9]{1,6})");
  while (std::getline(drives, mapping, ';')) {
    std::smatch match;
    // Letters are stored in upper case and Resolve folds its token likewise, so "h:" and "H:" are
    // the same drive.
    if (std::regex_match(mapping, match, driveMapping))
      set.m_drives[static_cast<char>(std::toupper(match[1].str()[0]))] = std::stoi(match[2]);
  }
  return set;
}

std::optional<std::filesystem::path> DiskSet::Resolve(const std::string& device) const {
  static const std::regex diskName("\\(hd([0-9]{1,6})\\)");
  std::smatch match;
  // Matches no disk, since the patterns admit no sign: a token of neither form ends as
  // std::nullopt.
  int number = -1;
  if (std::regex_match(device, match, diskName)) {
    number = std::stoi(match[1]);
  } else if (device.size() == 2 && std::isalpha(static_cast<unsigned char>(device[0])) &&
             device[1] == ':') {
    const auto drive = m_drives.find(static_cast<char>(std::toupper(device[0])));
    if (drive == m_drives.end()) return std::nullopt;
    number = drive->second;
  }
  const auto disk = m_disks.find(number);
  if (disk == m_disks.end()) return std::nullopt;
  return disk->second;
}
