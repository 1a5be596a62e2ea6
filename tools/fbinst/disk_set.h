#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

// The stand-in's disks: each file hdN.img in the folder named by
// FBINST_DISKS is disk (hdN); FBINST_DRIVES maps drive letters to disk
// numbers, as in "H:=1;I:=2".
class DiskSet {
 public:
  static DiskSet FromEnvironment();

  // Disk number to image path, in ascending number.
  const std::map<int, std::filesystem::path>& Disks() const { return m_disks; }
  // The image of a device token ("(hd1)" or "H:"), if it names a known disk.
  std::optional<std::filesystem::path> Resolve(const std::string& device) const;

 private:
  std::map<int, std::filesystem::path> m_disks;
  std::map<char, int> m_drives;
};
