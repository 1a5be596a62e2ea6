#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "status.h"

// The one interface between the tool's portable core and a disk backend
// (image files; the system's disks on Windows). Sectors are 512 bytes.
namespace fbinst {

constexpr std::size_t kSectorSize = 512;

// An opened disk. Reads and writes take whole sectors; buffers need no
// particular alignment (a backend that needs it copies).
class IDisk {
 public:
  virtual ~IDisk() = default;
  virtual std::uint64_t SectorCount() const = 0;
  virtual Status Read(std::uint64_t lba, std::size_t sectors, unsigned char* out) = 0;
  virtual Status Write(std::uint64_t lba, std::size_t sectors, const unsigned char* data) = 0;
  // Writes everything so far through to the medium, past the system's and
  // the device's caches as far as the backend can. Reads after it come from
  // the medium. The system reads the new partition table once the disk is
  // closed.
  virtual Status Commit() = 0;
};

// The disks a backend offers: only those a user may prepare (on Windows,
// removable or on USB, SD/MMC or IEEE 1394; never the system's own disk).
class IDiskSystem {
 public:
  virtual ~IDiskSystem() = default;
  // Disk numbers in ascending order.
  virtual Status ListDisks(std::vector<int>& numbers) = 0;
  // The number of the disk a device token names now, without opening it.
  virtual Status Locate(const std::string& device, int& number) = 0;
  // Opens the disk a device token names: "(hdN)" or a drive letter with a
  // colon. For writing, every volume on the disk is locked and dismounted
  // first, and a disk that ListDisks would not offer is refused.
  virtual Status Open(const std::string& device, bool forWriting, std::unique_ptr<IDisk>& disk) = 0;
};

}  // namespace fbinst
