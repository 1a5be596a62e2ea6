#pragma once
// A disk in memory for the tool's native tests: only the sectors written
// are stored (a 2 TiB disk costs nothing), unwritten ones read as `fill`.
// It records every write, so that tests can check what was written, in
// which order and in which pieces.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fbinst/disk.h"

class MemoryDisk : public fbinst::IDisk {
 public:
  struct WriteCall {
    std::uint64_t lba;
    std::size_t sectors;
  };
  using SectorBytes = std::vector<unsigned char>;

  explicit MemoryDisk(std::uint64_t sectors, unsigned char fill = 0) : m_sectors(sectors), m_fill(fill) {}

  std::uint64_t SectorCount() const override { return m_sectors; }

  fbinst::Status Read(std::uint64_t lba, std::size_t sectors, unsigned char* out) override {
    if (lba + sectors > m_sectors) return Fail();
    for (std::size_t i = 0; i < sectors; ++i) {
      const SectorBytes bytes = Sector(lba + i);
      std::memcpy(out + i * fbinst::kSectorSize, bytes.data(), fbinst::kSectorSize);
    }
    return fbinst::Status::Ok();
  }

  fbinst::Status Write(std::uint64_t lba, std::size_t sectors, const unsigned char* data) override {
    if (lba + sectors > m_sectors || m_failWritesFrom == m_writes.size()) return Fail();
    m_writes.push_back({lba, sectors});
    for (std::size_t i = 0; i < sectors; ++i)
      m_stored[lba + i].assign(data + i * fbinst::kSectorSize, data + (i + 1) * fbinst::kSectorSize);
    return fbinst::Status::Ok();
  }

  fbinst::Status Commit() override {
    ++m_commits;
    return fbinst::Status::Ok();
  }

  SectorBytes Sector(std::uint64_t lba) const {
    const auto found = m_stored.find(lba);
    return found != m_stored.end() ? found->second : SectorBytes(fbinst::kSectorSize, m_fill);
  }
  void Put(std::uint64_t lba, const SectorBytes& bytes) { m_stored[lba] = bytes; }
  // Fails the write with this index (0: the first) and every later one.
  void FailWritesFrom(std::size_t index) { m_failWritesFrom = index; }

  const std::vector<WriteCall>& Writes() const { return m_writes; }
  std::uint64_t SectorsWritten() const {
    std::uint64_t total = 0;
    for (const WriteCall& call : m_writes) total += call.sectors;
    return total;
  }
  const std::map<std::uint64_t, SectorBytes>& Stored() const { return m_stored; }
  int Commits() const { return m_commits; }
  void ForgetWrites() { m_writes.clear(); }

 private:
  static fbinst::Status Fail() { return fbinst::Status::Fail(fbinst::ExitCode::kIoError, "memory disk"); }

  std::uint64_t m_sectors;
  unsigned char m_fill;
  std::map<std::uint64_t, SectorBytes> m_stored;
  std::vector<WriteCall> m_writes;
  std::size_t m_failWritesFrom = static_cast<std::size_t>(-1);
  int m_commits = 0;
};
