/*
 * Serves disk requests from image files in one folder. A device name is resolved to a number,
 * through the drive-letter map if it is a letter, and accepted only if the folder holds an image
 * of that number; Open then wraps the file in an IDisk that turns sector numbers into byte
 * offsets. The folder is scanned anew for each listing and lookup, so no list of images is cached.
 * Writes to one chosen sector may be dropped while the call still reports success.
 */
#include "image_disks.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "core/tool_interface.h"
#include "device_name.h"
#include "image_file.h"

namespace fbinst {
namespace {

// "hdN.img" gives N; anything else -1.
int DiskNumberOfImage(const std::string& fileName) {
  const std::string suffix = ".img";
  // More than six characters means at least one between "hd" and ".img"; "hd1.img" is passed on as
  // "(hd1)", so file names follow the same number rules as device names.
  if (fileName.size() <= 2 + suffix.size() || fileName.compare(0, 2, "hd") != 0 ||
      fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
    return -1;
  const auto name =
      ParseDeviceName("(" + fileName.substr(0, fileName.size() - suffix.size()) + ")");
  return name && !name->isDriveLetter ? name->diskNumber : -1;
}

class ImageDisk : public IDisk {
 public:
  ImageDisk(std::unique_ptr<ImageFile> file, std::string path,
            std::optional<std::uint64_t> forgottenSector)
      : m_file(std::move(file)), m_path(std::move(path)), m_forgottenSector(forgottenSector) {}

  std::uint64_t SectorCount() const override { return m_file->Size() / kSectorSize; }

  Status Read(std::uint64_t lba, std::size_t sectors, unsigned char* out) override {
    if (!InDisk(lba, sectors) || !m_file->ReadAt(lba * kSectorSize, sectors * kSectorSize, out))
      return Failed("读取");
    return Status::Ok();
  }

  Status Write(std::uint64_t lba, std::size_t sectors, const unsigned char* data) override {
    if (!InDisk(lba, sectors)) return Failed("写入");
    std::size_t kept = sectors;  // the sectors from lba on that take the write
    // The forgotten sector splits the write. With lba 10, 8 sectors and sector 12 forgotten, kept
    // is 2: sectors 10 and 11 are written, then the call repeats from 13 with 5 left.
    if (m_forgottenSector && *m_forgottenSector >= lba && *m_forgottenSector - lba < sectors)
      kept = static_cast<std::size_t>(*m_forgottenSector - lba);
    if (!m_file->WriteAt(lba * kSectorSize, kept * kSectorSize, data)) return Failed("写入");
    // Done when nothing was skipped (kept equals sectors) or when the skipped sector was the last
    // one; the repeated call starts beyond that sector, so it cannot split again.
    if (kept + 1 >= sectors) return Status::Ok();
    return Write(lba + kept + 1, sectors - kept - 1, data + (kept + 1) * kSectorSize);
  }

  Status Commit() override { return m_file->Flush() ? Status::Ok() : Failed("写回"); }

 private:
  bool InDisk(std::uint64_t lba, std::size_t sectors) const {
    // Comparing with the room left after lba avoids an lba + sectors sum that could overflow; the
    // first test keeps the subtraction from wrapping.
    return lba <= SectorCount() && sectors <= SectorCount() - lba;
  }
  Status Failed(const char* what) const {
    return Status::Fail(ExitCode::kIoError, std::string(what) + "磁盘映像失败：" + m_path);
  }

  std::unique_ptr<ImageFile> m_file;
  std::string m_path;
  std::optional<std::uint64_t> m_forgottenSector;
};

}  // namespace

ImageDiskSystem::ImageDiskSystem(const std::string& folder, const std::string& driveMap,
                                 ImageDiskHooks hooks)
    : m_folder(folder), m_hooks(hooks) {
  std::istringstream mappings(driveMap);
  for (std::string mapping; std::getline(mappings, mapping, ';');) {
    const std::size_t equals = mapping.find('=');
    if (equals == std::string::npos) continue;
    const auto drive = ParseDeviceName(mapping.substr(0, equals));
    const auto disk = ParseDeviceName("(hd" + mapping.substr(equals + 1) + ")");
    // A pair counts only if the left side is a drive letter and the right a disk number: "H:=1" is
    // parsed as "H:" and "(hd1)". A letter given twice keeps its last number.
    if (drive && drive->isDriveLetter && disk && !disk->isDriveLetter)
      m_drives[drive->driveLetter] = disk->diskNumber;
  }
}

std::unique_ptr<ImageDiskSystem> ImageDiskSystem::FromEnvironment() {
  const char* folder = std::getenv("FBINST_DISKS");
  if (!folder || !*folder) return nullptr;
  const char* drives = std::getenv("FBINST_DRIVES");
  ImageDiskHooks hooks;
  const char* accessDenied = std::getenv("FBINST_ACCESS_DENIED");
  hooks.accessDenied = accessDenied && std::string(accessDenied) == "1";
  if (const char* forgotten = std::getenv("FBINST_FORGET_SECTOR"); forgotten && *forgotten)
    hooks.forgottenSector = std::strtoull(forgotten, nullptr, 10);
  return std::make_unique<ImageDiskSystem>(folder, drives ? drives : "", hooks);
}

Status ImageDiskSystem::ListDisks(std::vector<int>& numbers) {
  numbers.clear();
  for (const std::string& name : FileNamesIn(m_folder))
    if (const int number = DiskNumberOfImage(name); number >= 0) numbers.push_back(number);
  std::sort(numbers.begin(), numbers.end());
  return Status::Ok();
}

Status ImageDiskSystem::Locate(const std::string& device, int& number) {
  const auto name = ParseDeviceName(device);
  number = name ? name->diskNumber : -1;
  if (name && name->isDriveLetter) {
    const auto drive = m_drives.find(name->driveLetter);
    number = drive == m_drives.end() ? -1 : drive->second;
  }
  std::vector<int> offered;
  ListDisks(offered);
  // A letter mapped to a number without an image fails just like an unknown name.
  if (number < 0 || std::find(offered.begin(), offered.end(), number) == offered.end())
    return Status::Fail(ExitCode::kUnknownDisk, "找不到磁盘 " + device);
  return Status::Ok();
}

Status ImageDiskSystem::Open(const std::string& device, bool forWriting,
                             std::unique_ptr<IDisk>& disk) {
  int number = -1;
  if (Status located = Locate(device, number); !located.ok()) return located;
  // Comes after Locate, so a name that matches no disk is still reported as unknown with this hook
  // on.
  if (m_hooks.accessDenied) return Status::Fail(ExitCode::kAccessDenied, kNeedsAdministratorReason);
  const std::string path = PathIn(m_folder, "hd" + std::to_string(number) + ".img");
  // Asked before opening, so the caller gets kReadOnly and not the general kIoError of a failed
  // open.
  if (forWriting && ImageFile::IsWriteProtected(path))
    return Status::Fail(ExitCode::kReadOnly, "磁盘 " + device + " 写保护，不能写入");
  std::unique_ptr<ImageFile> file = ImageFile::Open(path, forWriting);
  if (!file) return Status::Fail(ExitCode::kIoError, "无法打开磁盘映像：" + path);
  disk = std::make_unique<ImageDisk>(std::move(file), path, m_hooks.forgottenSector);
  return Status::Ok();
}

}  // namespace fbinst
