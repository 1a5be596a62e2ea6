#include "capacity_probe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <optional>
#include <random>

namespace fbinst {
namespace {

constexpr std::uint64_t kRegions = 32;
constexpr unsigned char kPatternTag[8] = {'F', 'B', 'P', 'R', 'O', 'B', 'E', 0};
constexpr std::size_t kLbaOffset = 8;
constexpr std::size_t kKeyOffset = 16;
constexpr std::size_t kFillOffset = 24;

// Adjacent probe sectors, read and written with one call.
struct Run {
  std::uint64_t lba;
  std::size_t sectors;
  std::size_t firstProbe;  // index into the probe list and its buffers
};

std::vector<Run> AdjacentRuns(const std::vector<std::uint64_t>& lbas) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < lbas.size(); ++i) {
    if (!runs.empty() && runs.back().lba + runs.back().sectors == lbas[i]) {
      ++runs.back().sectors;
    } else {
      runs.push_back({lbas[i], 1, i});
    }
  }
  return runs;
}

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void StoreLe64(unsigned char* out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t LoadLe64(const unsigned char* in) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | in[i];
  return value;
}

// A sector's pattern: a tag, its LBA, the run's key, and bytes drawn from
// both, so that a medium that keeps only part of a sector is caught too.
void FillPattern(std::uint64_t lba, std::uint64_t key, unsigned char* sector) {
  std::memcpy(sector, kPatternTag, sizeof kPatternTag);
  StoreLe64(sector + kLbaOffset, lba);
  StoreLe64(sector + kKeyOffset, key);
  std::uint64_t state = key ^ (lba * 0xD6E8FEB86659FD93ull);
  for (std::size_t at = kFillOffset; at < kSectorSize; at += 8) StoreLe64(sector + at, SplitMix64(state));
}

// The LBA whose pattern of this run the sector holds, if it holds one whole.
std::optional<std::uint64_t> PatternOwner(const unsigned char* sector, std::uint64_t key) {
  if (std::memcmp(sector, kPatternTag, sizeof kPatternTag) != 0) return std::nullopt;
  if (LoadLe64(sector + kKeyOffset) != key) return std::nullopt;
  const std::uint64_t lba = LoadLe64(sector + kLbaOffset);
  unsigned char expected[kSectorSize];
  FillPattern(lba, key, expected);
  if (std::memcmp(sector, expected, kSectorSize) != 0) return std::nullopt;
  return lba;
}

std::uint64_t NewRunKey() {
  std::random_device entropy;
  return static_cast<std::uint64_t>(entropy()) << 32 ^ entropy();
}

// The index of the lowest probe that did not hold up, or the probe count.
// Probes whose sectors hold one another's patterns share one real sector;
// which of them was written last depends on caches on the way, but the
// real one is the lowest, since a fake disk's real flash is at its start.
// Every other member of such a group, and every sector that holds no
// pattern of this run, is not real.
std::size_t FirstFailedProbe(const std::vector<std::uint64_t>& lbas,
                             const std::vector<unsigned char>& readBack, std::uint64_t key) {
  std::vector<std::size_t> lowestAlias(lbas.size());
  std::iota(lowestAlias.begin(), lowestAlias.end(), std::size_t{0});
  auto lowest = [&](std::size_t i) {
    while (lowestAlias[i] != i) i = lowestAlias[i];
    return i;
  };
  std::vector<bool> holdsNoPattern(lbas.size(), false);
  for (std::size_t i = 0; i < lbas.size(); ++i) {
    const std::optional<std::uint64_t> owner = PatternOwner(&readBack[i * kSectorSize], key);
    const auto found = owner ? std::lower_bound(lbas.begin(), lbas.end(), *owner) : lbas.end();
    if (found == lbas.end() || *found != *owner) {
      holdsNoPattern[i] = true;
      continue;
    }
    const std::size_t a = lowest(i);
    const std::size_t b = lowest(static_cast<std::size_t>(found - lbas.begin()));
    lowestAlias[std::max(a, b)] = std::min(a, b);
  }
  for (std::size_t i = 0; i < lbas.size(); ++i) {
    if (holdsNoPattern[i] || lowest(i) != i) return i;
  }
  return lbas.size();
}

// Rounded down, so that the tool never overstates what a disk holds.
std::string SizeText(std::uint64_t bytes) {
  char text[48];
  if (bytes >= (1ull << 30)) {
    std::snprintf(text, sizeof text, "%.1f GB",
                  static_cast<double>(bytes * 10 / (1ull << 30)) / 10.0);
  } else if (bytes >= (1ull << 20)) {
    std::snprintf(text, sizeof text, "%llu MB", static_cast<unsigned long long>(bytes >> 20));
  } else {
    std::snprintf(text, sizeof text, "%llu 字节", static_cast<unsigned long long>(bytes));
  }
  return text;
}

Status FakeCapacity(std::uint64_t reportedSectors, std::uint64_t realSectors) {
  const std::string reported = SizeText(reportedSectors * kSectorSize);
  if (realSectors == 0) {
    return Status::Fail(ExitCode::kFakeCapacity,
                        "这是扩容盘或坏盘：标称 " + reported + "，写入的数据读不回来，已拒绝格式化");
  }
  return Status::Fail(ExitCode::kFakeCapacity, "这是扩容盘：标称 " + reported + "，只有前 " +
                                                   SizeText(realSectors * kSectorSize) +
                                                   " 能正常读写，已拒绝格式化");
}

// Puts the kept contents of the first `written` runs back, in the reverse
// order of the pattern writes, and commits them.
Status Restore(IDisk& disk, const std::vector<Run>& runs, std::size_t written,
               const std::vector<unsigned char>& kept) {
  Status outcome;
  for (std::size_t i = written; i-- > 0;) {
    const Run& run = runs[i];
    const Status status = disk.Write(run.lba, run.sectors, &kept[run.firstProbe * kSectorSize]);
    if (!status.ok() && outcome.ok()) {
      outcome = Status::Fail(ExitCode::kIoError,
                             "容量检测后未能恢复扇区 " + std::to_string(run.lba) +
                                 " 的原内容，盘上数据可能已损坏：" + status.reason);
    }
  }
  const Status committed = disk.Commit();
  return outcome.ok() ? committed : outcome;
}

}  // namespace

std::vector<std::uint64_t> CapacityProbeSectors(std::uint64_t sectorCount) {
  std::vector<std::uint64_t> lbas;
  if (sectorCount == 0) return lbas;
  lbas.push_back(0);
  for (std::uint64_t lba = 1; lba < sectorCount; lba <<= 1) {
    lbas.push_back(lba);
    if (lba > sectorCount / 2) break;  // the next one is past the end (or overflows)
  }
  // floor(region * sectorCount / kRegions), without the product overflowing.
  const std::uint64_t whole = sectorCount / kRegions, rest = sectorCount % kRegions;
  for (std::uint64_t region = 1; region < kRegions; ++region) {
    lbas.push_back(region * whole + region * rest / kRegions);
  }
  lbas.push_back(sectorCount - 1);
  std::sort(lbas.begin(), lbas.end());
  lbas.erase(std::unique(lbas.begin(), lbas.end()), lbas.end());
  return lbas;
}

Status ProbeCapacity(IDisk& disk) {
  const std::uint64_t sectorCount = disk.SectorCount();
  const std::vector<std::uint64_t> lbas = CapacityProbeSectors(sectorCount);
  const std::vector<Run> runs = AdjacentRuns(lbas);

  std::vector<unsigned char> kept(lbas.size() * kSectorSize);
  for (const Run& run : runs) {
    const Status status = disk.Read(run.lba, run.sectors, &kept[run.firstProbe * kSectorSize]);
    if (!status.ok()) return status;  // nothing written yet
  }

  const std::uint64_t key = NewRunKey();
  std::vector<unsigned char> sectors(kept.size());
  for (std::size_t i = 0; i < lbas.size(); ++i) FillPattern(lbas[i], key, &sectors[i * kSectorSize]);
  Status outcome;
  std::size_t written = 0;
  for (const Run& run : runs) {
    ++written;  // a failed write may have reached the medium in part
    outcome = disk.Write(run.lba, run.sectors, &sectors[run.firstProbe * kSectorSize]);
    if (!outcome.ok()) break;
  }
  if (outcome.ok()) outcome = disk.Commit();
  if (outcome.ok()) {
    for (const Run& run : runs) {
      unsigned char* at = &sectors[run.firstProbe * kSectorSize];
      // A sector that cannot be read back holds no pattern: zeroes say so.
      if (!disk.Read(run.lba, run.sectors, at).ok()) std::fill_n(at, run.sectors * kSectorSize, 0);
    }
    const std::size_t failed = FirstFailedProbe(lbas, sectors, key);
    if (failed < lbas.size()) outcome = FakeCapacity(sectorCount, lbas[failed]);
  }

  const Status restored = Restore(disk, runs, written, kept);
  return restored.ok() ? outcome : restored;
}

}  // namespace fbinst
