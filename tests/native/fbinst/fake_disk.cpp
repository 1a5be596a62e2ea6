/*
 * Simulates a disk in memory, faults included. Writes go to a cache, which reads consult first,
 * and reach the medium only on Commit. The medium keeps just the sectors written to it; others get
 * content computed from their number, so even a huge disk costs little memory.
 */
#include "fake_disk.h"

#include <algorithm>
#include <cstring>

using fbinst::ExitCode;
using fbinst::kSectorSize;
using fbinst::Status;

FakeDisk::FakeDisk(std::uint64_t sectorCount, DiskFaults faults)
    : m_sectorCount(sectorCount), m_faults(faults) {}

void FakeDisk::OriginalContent(std::uint64_t realSector, unsigned char* out) {
  // The 1 added keeps sector 0 from starting at state 0, where the shifts and XORs would yield
  // zeros for ever.
  std::uint64_t state = realSector * 0x9E3779B97F4A7C15ull + 1;
  for (std::size_t i = 0; i < kSectorSize; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    out[i] = static_cast<unsigned char>(state);
  }
}

Status FakeDisk::Read(std::uint64_t lba, std::size_t sectors, unsigned char* out) {
  // Counted before the checks, so failed calls count too.
  ++m_counts.reads;
  m_counts.sectorsRead += sectors;
  if (lba + sectors > m_sectorCount) return Status::Fail(ExitCode::kIoError, "read past the end");
  if (lba + sectors > m_faults.failReadsFrom) return Status::Fail(ExitCode::kIoError, "read error");
  for (std::size_t i = 0; i < sectors; ++i, out += kSectorSize) {
    const auto cached = m_cache.find(lba + i);
    if (cached != m_cache.end()) {
      std::memcpy(out, cached->second.data(), kSectorSize);
    } else {
      ReadMedium(lba + i, out);
    }
  }
  return Status::Ok();
}

Status FakeDisk::Write(std::uint64_t lba, std::size_t sectors, const unsigned char* data) {
  ++m_counts.writes;
  m_counts.sectorsWritten += sectors;
  if (lba + sectors > m_sectorCount) return Status::Fail(ExitCode::kIoError, "write past the end");
  // Calls count from 1, and a failed one leaves the cache untouched.
  if (m_counts.writes == m_faults.failWriteCall) return Status::Fail(ExitCode::kIoError, "write error");
  for (std::size_t i = 0; i < sectors; ++i, data += kSectorSize) {
    // Keyed by the address asked for, so wrapping, lost writes and corruption show only after
    // Commit.
    m_cache[lba + i].assign(data, data + kSectorSize);
  }
  return Status::Ok();
}

Status FakeDisk::Commit() {
  ++m_counts.commits;
  for (const auto& [lba, data] : m_cache) WriteMedium(lba, data);
  m_cache.clear();
  return Status::Ok();
}

void FakeDisk::ReadMedium(std::uint64_t lba, unsigned char* out) const {
  if (lba >= m_faults.zeroesFrom) {
    std::fill_n(out, kSectorSize, 0);
    return;
  }
  // With wrapAt 1000, sector 1500 is sector 500. It must not be 0.
  const std::uint64_t real = lba % m_faults.wrapAt;
  const auto stored = m_medium.find(real);
  if (stored != m_medium.end()) {
    std::memcpy(out, stored->second.data(), kSectorSize);
  } else {
    OriginalContent(real, out);
  }
}

void FakeDisk::WriteMedium(std::uint64_t lba, const Sector& data) {
  if (lba >= m_faults.dropWritesFrom || lba >= m_faults.zeroesFrom) return;
  const std::uint64_t real = lba % m_faults.wrapAt;
  Sector& stored = m_medium[real] = data;
  // Flips one bit of the stored copy only.
  if (real == m_faults.corruptSector) stored[kSectorSize / 2] ^= 0x10;
}

// Looks at the medium alone: uncommitted writes do not count, nor do sectors rewritten with their
// original content.
std::optional<std::uint64_t> FakeDisk::FirstChangedSector() const {
  unsigned char original[kSectorSize];
  for (const auto& [real, data] : m_medium) {
    OriginalContent(real, original);
    if (std::memcmp(original, data.data(), kSectorSize) != 0) return real;
  }
  return std::nullopt;
}
