#include "fbinst/windows/windows_disk.h"

#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "fbinst/windows/disk_errors.h"

namespace fbinst {
namespace {

constexpr std::size_t kPieceSectors = WindowsDisk::kPieceBytes / kSectorSize;

bool IsAligned(const void* buffer) {
  return AlignedBuffer::IsAligned(buffer, WindowsDisk::kBufferAlignment);
}

}  // namespace

WindowsDisk::WindowsDisk(std::shared_ptr<IDeviceCalls> calls, std::string name,
                         DeviceHandle disk, VolumeLocks locks, std::uint64_t sectors,
                         bool forWriting)
    : m_calls(std::move(calls)),
      m_name(std::move(name)),
      m_locks(std::move(locks)),
      m_disk(std::move(disk)),
      m_sectors(sectors),
      m_forWriting(forWriting),
      m_staging(kPieceBytes, kBufferAlignment) {}

template <typename Step>
Status WindowsDisk::ForEachPiece(std::uint64_t lba, std::size_t sectors, const char* action,
                                 Step step) {
  if (lba > m_sectors || sectors > m_sectors - lba)
    return Status::Fail(ExitCode::kIoError, SectorStep(action, lba) + "失败：超出磁盘末尾");
  for (std::size_t done = 0; done < sectors;) {
    const std::size_t piece = std::min(sectors - done, kPieceSectors);
    Status status = step(lba + done, done * kSectorSize, static_cast<DWORD>(piece * kSectorSize));
    if (!status.ok()) return status;
    done += piece;
  }
  return Status::Ok();
}

Status WindowsDisk::Read(std::uint64_t lba, std::size_t sectors, unsigned char* out) {
  return ForEachPiece(lba, sectors, "读取", [&](std::uint64_t at, std::size_t from, DWORD bytes) {
    return ReadPiece(at, out + from, bytes);
  });
}

Status WindowsDisk::Write(std::uint64_t lba, std::size_t sectors, const unsigned char* data) {
  return ForEachPiece(lba, sectors, "写入", [&](std::uint64_t at, std::size_t from, DWORD bytes) {
    return WritePiece(at, data + from, bytes);
  });
}

Status WindowsDisk::ReadPiece(std::uint64_t lba, unsigned char* out, DWORD bytes) {
  unsigned char* const target = IsAligned(out) ? out : m_staging.data();
  DWORD done = 0;
  const DWORD error = m_calls->ReadAt(m_disk.get(), lba * kSectorSize, target, bytes, done);
  if (error != ERROR_SUCCESS || done != bytes)
    return TransferFailure(error, m_name, SectorStep("读取", lba));
  if (target != out) std::memcpy(out, target, bytes);
  return Status::Ok();
}

Status WindowsDisk::WritePiece(std::uint64_t lba, const unsigned char* data, DWORD bytes) {
  const unsigned char* source = data;
  if (!IsAligned(data)) {
    std::memcpy(m_staging.data(), data, bytes);
    source = m_staging.data();
  }
  DWORD done = 0;
  const DWORD error = m_calls->WriteAt(m_disk.get(), lba * kSectorSize, source, bytes, done);
  if (error != ERROR_SUCCESS || done != bytes)
    return TransferFailure(error, m_name, SectorStep("写入", lba));
  return Status::Ok();
}

WindowsDisk::~WindowsDisk() {
  // Windows reads the new partition table once, when the tool is done with
  // the disk and before its volumes are let go: asked at every commit, it
  // would mount again, in the middle of a format, whatever an intermediate
  // table (the capacity probe's patterns, the old one put back) describes.
  // A system that does not take the request reads the table when the disk
  // next arrives; what the disk holds is complete either way.
  if (m_forWriting) m_disk.Command(IOCTL_DISK_UPDATE_PROPERTIES);
}

Status WindowsDisk::Commit() {
  if (!m_forWriting) return Status::Ok();
  if (const DWORD error = m_calls->Flush(m_disk.get()))
    return TransferFailure(error, m_name, "将数据写入 " + m_name);
  return Status::Ok();
}

std::string WindowsDisk::SectorStep(const char* action, std::uint64_t lba) const {
  return std::string(action) + " " + m_name + " 的第 " + std::to_string(lba) + " 扇区";
}

}  // namespace fbinst
