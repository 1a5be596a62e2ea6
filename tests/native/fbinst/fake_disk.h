#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "fbinst/disk.h"

// A disk in memory that can behave as bad sticks do. Its medium is sparse: a
// sector never written holds bytes drawn from its own number, so a test can
// tell whether the medium is still as it was. Writes wait in a cache keyed by
// LBA until Commit, which puts them on the medium in ascending order (as a
// system's write-back does); reads are served from that cache first. Only a
// caller that commits before reading back sees what the medium holds.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// What goes wrong on a fake disk; each fault is off unless set.
struct DiskFaults {
  std::uint64_t wrapAt = kNever;          // real sectors: LBAs land modulo this
  std::uint64_t dropWritesFrom = kNever;  // writes at or past this LBA vanish
  std::uint64_t zeroesFrom = kNever;      // past this LBA reads give zeroes, writes vanish
  std::uint64_t corruptSector = kNever;   // stores every write to it with one bit flipped
  std::uint64_t failReadsFrom = kNever;   // reads at or past this LBA fail
  std::uint64_t failWriteCall = kNever;   // the write call of this number (from 1) fails

  static DiskFaults WrapsAt(std::uint64_t realSectors) { return With(&DiskFaults::wrapAt, realSectors); }
  static DiskFaults DropsWritesFrom(std::uint64_t lba) { return With(&DiskFaults::dropWritesFrom, lba); }
  static DiskFaults ReadsZeroesFrom(std::uint64_t lba) { return With(&DiskFaults::zeroesFrom, lba); }
  static DiskFaults Corrupts(std::uint64_t sector) { return With(&DiskFaults::corruptSector, sector); }
  static DiskFaults FailsReadsFrom(std::uint64_t lba) { return With(&DiskFaults::failReadsFrom, lba); }
  static DiskFaults FailsWriteCall(std::uint64_t call) { return With(&DiskFaults::failWriteCall, call); }

 private:
  static DiskFaults With(std::uint64_t DiskFaults::*fault, std::uint64_t value) {
    DiskFaults faults;
    faults.*fault = value;
    return faults;
  }
};

class FakeDisk : public fbinst::IDisk {
 public:
  struct Counts {
    std::uint64_t reads = 0, writes = 0, commits = 0;
    std::uint64_t sectorsRead = 0, sectorsWritten = 0;
  };

  explicit FakeDisk(std::uint64_t sectorCount, DiskFaults faults = {});

  std::uint64_t SectorCount() const override { return m_sectorCount; }
  fbinst::Status Read(std::uint64_t lba, std::size_t sectors, unsigned char* out) override;
  fbinst::Status Write(std::uint64_t lba, std::size_t sectors, const unsigned char* data) override;
  fbinst::Status Commit() override;

  const Counts& counts() const { return m_counts; }
  // A disk that goes bad after a while.
  void SetFaults(const DiskFaults& faults) { m_faults = faults; }
  // The first real sector whose content is not the one it started with.
  std::optional<std::uint64_t> FirstChangedSector() const;
  // What a sector held before anything was written.
  static void OriginalContent(std::uint64_t realSector, unsigned char* out);

 private:
  using Sector = std::vector<unsigned char>;
  void ReadMedium(std::uint64_t lba, unsigned char* out) const;
  void WriteMedium(std::uint64_t lba, const Sector& data);

  std::uint64_t m_sectorCount;
  DiskFaults m_faults;
  Counts m_counts;
  std::map<std::uint64_t, Sector> m_cache;   // by LBA, until Commit
  std::map<std::uint64_t, Sector> m_medium;  // by real sector, once written
};
