/*
 * Wraps a disk and checks that sectors written into chosen areas read back as they were written.
 * Write passes the data on first and, once the disk has accepted it, stores a checksum for each
 * sector that falls inside an area. Verify commits, then reads the written sectors back in runs
 * and compares checksums, stopping at the first failure. The disk is held by reference, so it must
 * outlive the verifier.
 */
#include "write_verifier.h"

#include <algorithm>

#include "crc32.h"

namespace fbinst {
namespace {

constexpr std::uint64_t kReadBackSectors = 2048;  // 1 MiB a read

Status Mismatch(const std::string& where, std::uint64_t lba, const char* how) {
  return Status::Fail(ExitCode::kVerifyFailed,
                      "写入校验失败：" + where + "（扇区 " + std::to_string(lba) + how + "）");
}

}  // namespace

WriteVerifier::WriteVerifier(IDisk& disk, std::vector<CheckedArea> areas) : m_disk(disk) {
  for (CheckedArea& area : areas) {
    const auto sectors = static_cast<std::size_t>(area.sectors);
    m_watched.push_back({std::move(area),
                         std::unique_ptr<std::uint32_t[]>(new std::uint32_t[sectors]),
                         std::vector<bool>(sectors, false)});
  }
}

Status WriteVerifier::Read(std::uint64_t lba, std::size_t sectors, unsigned char* out) {
  return m_disk.Read(lba, sectors, out);
}

Status WriteVerifier::Write(std::uint64_t lba, std::size_t sectors, const unsigned char* data) {
  const Status status = m_disk.Write(lba, sectors, data);
  if (!status.ok()) return status;
  for (Watched& watched : m_watched) {
    // The overlap of the write with the area, empty when first is not below end. Writing 8 sectors
    // at LBA 100 with an area of 10 sectors at 104 gives 104 to 108: indexes 0 to 3, taken from
    // the fifth sector of the data on.
    const std::uint64_t first = std::max(lba, watched.area.lba);
    const std::uint64_t end = std::min(lba + sectors, watched.area.lba + watched.area.sectors);
    for (std::uint64_t sector = first; sector < end; ++sector) {
      const auto index = static_cast<std::size_t>(sector - watched.area.lba);
      watched.crcs[index] = Crc32Of(data + (sector - lba) * kSectorSize, kSectorSize);
      watched.written[index] = true;
    }
  }
  return status;
}

Status WriteVerifier::Verify() {
  // A failed commit is returned with the disk's own status, not as a verification failure.
  const Status committed = m_disk.Commit();
  if (!committed.ok()) return committed;
  for (const Watched& watched : m_watched) {
    const std::uint64_t sectors = watched.area.sectors;
    for (std::uint64_t first = 0; first < sectors;) {
      if (!watched.written[first]) {
        ++first;
        continue;
      }
      // A run ends at an unwritten sector, at the area's end or at the read limit: 5000 written
      // sectors in a row are read as 2048, 2048 and 904.
      std::uint64_t end = first + 1;
      while (end < sectors && watched.written[end] && end - first < kReadBackSectors) ++end;
      const Status status = VerifyRun(watched, first, end);
      if (!status.ok()) return status;
      first = end;
    }
  }
  return Status::Ok();
}

Status WriteVerifier::VerifyRun(const Watched& watched, std::uint64_t first, std::uint64_t end) {
  const std::uint64_t lba = watched.area.lba + first;
  const auto sectors = static_cast<std::size_t>(end - first);
  std::vector<unsigned char> readBack(sectors * kSectorSize);
  // The failure names the first sector of the run, since the read does not tell which sector
  // caused it.
  if (!m_disk.Read(lba, sectors, readBack.data()).ok()) {
    return Mismatch(watched.area.where, lba, " 起读不出来");
  }
  for (std::size_t i = 0; i < sectors; ++i) {
    if (Crc32Of(&readBack[i * kSectorSize], kSectorSize) != watched.crcs[first + i]) {
      return Mismatch(watched.area.where, lba + i, "");
    }
  }
  return Status::Ok();
}

}  // namespace fbinst
