#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "disk.h"

// Disks that are image files, for tests and the demonstration: each file
// hdN.img in the folder that FBINST_DISKS names is disk (hdN), and
// FBINST_DRIVES maps drive letters to disk numbers ("H:=1;I:=2"). Every
// image is offered; one without write permission is a write-protected disk.
// Two test hooks make them behave as real disks do that image files do not:
// with FBINST_ACCESS_DENIED=1 every open is refused as Windows refuses a
// disk to a program not run as administrator, though the disks are listed;
// FBINST_FORGET_SECTOR=N is a worn stick whose sector N keeps nothing that
// is written to it.
namespace fbinst {

struct ImageDiskHooks {
  bool accessDenied = false;
  std::optional<std::uint64_t> forgottenSector;
};

class ImageDiskSystem : public IDiskSystem {
 public:
  ImageDiskSystem(const std::string& folder, const std::string& driveMap,
                  ImageDiskHooks hooks = {});
  // From FBINST_DISKS, FBINST_DRIVES and the hooks' variables; null when
  // FBINST_DISKS is not set.
  static std::unique_ptr<ImageDiskSystem> FromEnvironment();

  Status ListDisks(std::vector<int>& numbers) override;
  Status Locate(const std::string& device, int& number) override;
  Status Open(const std::string& device, bool forWriting, std::unique_ptr<IDisk>& disk) override;

 private:
  std::string m_folder;
  std::map<char, int> m_drives;
  ImageDiskHooks m_hooks;
};

}  // namespace fbinst
