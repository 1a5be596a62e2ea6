#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "fbinst/disk.h"
#include "fbinst/windows/aligned_buffer.h"
#include "fbinst/windows/device_calls.h"
#include "fbinst/windows/volume_locks.h"

namespace fbinst {

// A physical disk opened without the system's buffering and with write
// through, so that every transfer goes to the device as it is asked for.
// Such a handle takes only sector-aligned buffers, offsets and lengths:
// a caller's buffer that is not aligned goes through one of the disk's own.
class WindowsDisk : public IDisk {
 public:
  // Buffers on a page boundary satisfy every adapter's alignment rule.
  static constexpr std::size_t kBufferAlignment = 4096;
  // The most one device call transfers, and the size of the disk's own buffer.
  static constexpr std::size_t kPieceBytes = 1024 * 1024;

  WindowsDisk(std::shared_ptr<IDeviceCalls> calls, std::string name, DeviceHandle disk,
              VolumeLocks locks, std::uint64_t sectors, bool forWriting);
  ~WindowsDisk() override;
  WindowsDisk(const WindowsDisk&) = delete;
  WindowsDisk& operator=(const WindowsDisk&) = delete;

  std::uint64_t SectorCount() const override { return m_sectors; }
  Status Read(std::uint64_t lba, std::size_t sectors, unsigned char* out) override;
  Status Write(std::uint64_t lba, std::size_t sectors, const unsigned char* data) override;
  Status Commit() override;

 private:
  // Calls step(lba, bytes done so far, piece bytes) for each piece of the
  // range, until one fails.
  template <typename Step>
  Status ForEachPiece(std::uint64_t lba, std::size_t sectors, const char* action, Step step);
  Status ReadPiece(std::uint64_t lba, unsigned char* out, DWORD bytes);
  Status WritePiece(std::uint64_t lba, const unsigned char* data, DWORD bytes);
  std::string SectorStep(const char* action, std::uint64_t lba) const;

  std::shared_ptr<IDeviceCalls> m_calls;
  std::string m_name;
  // Declared before the disk's handle, so that the handle is closed before
  // the volumes are let go and mounted again.
  VolumeLocks m_locks;
  DeviceHandle m_disk;
  std::uint64_t m_sectors;
  bool m_forWriting;
  AlignedBuffer m_staging;
};

}  // namespace fbinst
