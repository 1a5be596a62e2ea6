#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "disk.h"

// Read-back after writing: a disk that accepts writes it does not keep (worn
// flash, a fake-capacity stick) must fail the command that wrote, not the
// boot weeks later.
namespace fbinst {

// Sectors whose writes are read back, and how a failure names them.
struct CheckedArea {
  std::string where;
  std::uint64_t lba = 0;
  std::uint64_t sectors = 0;
};

// Passes every call on to the disk and remembers the CRC-32 of each sector
// written into the checked areas (four bytes a sector: keep the areas to the
// boot area and the file system's metadata). A later write to a sector
// replaces what is remembered of it.
class WriteVerifier : public IDisk {
 public:
  WriteVerifier(IDisk& disk, std::vector<CheckedArea> areas);

  std::uint64_t SectorCount() const override { return m_disk.SectorCount(); }
  Status Read(std::uint64_t lba, std::size_t sectors, unsigned char* out) override;
  Status Write(std::uint64_t lba, std::size_t sectors, const unsigned char* data) override;
  Status Commit() override { return m_disk.Commit(); }

  // Commits, then reads every remembered sector back from the medium. A
  // sector that differs or cannot be read fails with kVerifyFailed and
  // "写入校验失败", the area's name and the sector's LBA.
  Status Verify();

 private:
  struct Watched {
    CheckedArea area;
    // By sector within the area, set where `written` says: not zeroed, so
    // that only the pages of sectors written are touched.
    std::unique_ptr<std::uint32_t[]> crcs;
    std::vector<bool> written;
  };
  Status VerifyRun(const Watched& watched, std::uint64_t first, std::uint64_t end);

  IDisk& m_disk;
  std::vector<Watched> m_watched;
};

}  // namespace fbinst
