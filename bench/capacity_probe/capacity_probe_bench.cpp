// The capacity probe's cost against a whole make (format, which runs the
// probe itself, then load and pack) on sparse disk images of 16 and 64 GiB,
// both measured in the same round through one counting wrapper: the probe's
// reads and writes and their bytes as a share of the make's, its time
// beside the make's, and the device time it would take on a stick at the
// random-access speed given below.
//
//   capacity_probe_bench WORK_FOLDER ARCHIVE [ROUNDS]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench/median.h"
#include "fbinst/capacity_probe.h"
#include "fbinst/command_line.h"
#include "fbinst/disk_command.h"
#include "fbinst/image_disks.h"

namespace {

using fbinst::IDisk;
using fbinst::Status;

// A stick's random 4 KiB access at queue depth 1, as a review measured it
// for a USB 3.0 stick (about 1,010 reads and 141 writes a second); a single
// sector costs the flash no less.
constexpr double kStickReadSeconds = 1.0 / 1010;
constexpr double kStickWriteSeconds = 1.0 / 141;

// Totals of one measured step. seconds is the wall time of the whole step and commitSeconds the
// part of it spent inside Commit, so the second is contained in the first and must not be added to
// it.
struct Cost {
  std::uint64_t reads = 0, writes = 0, commits = 0;
  std::uint64_t sectorsRead = 0, sectorsWritten = 0;
  double seconds = 0, commitSeconds = 0;
};

// Passes every call on to the wrapped disk and returns its status unchanged, so the measured code
// behaves as on the bare disk. Calls and sectors are added before the call is forwarded, so a
// failing one counts too. It holds only references: the disk and the Cost must both outlive it.
class CountingDisk : public IDisk {
 public:
  CountingDisk(IDisk& disk, Cost& cost) : m_disk(disk), m_cost(cost) {}
  std::uint64_t SectorCount() const override { return m_disk.SectorCount(); }
  Status Read(std::uint64_t lba, std::size_t sectors, unsigned char* out) override {
    ++m_cost.reads;
    m_cost.sectorsRead += sectors;
    return m_disk.Read(lba, sectors, out);
  }
  Status Write(std::uint64_t lba, std::size_t sectors, const unsigned char* data) override {
    ++m_cost.writes;
    m_cost.sectorsWritten += sectors;
    return m_disk.Write(lba, sectors, data);
  }
  Status Commit() override {
    ++m_cost.commits;
    // Commits are also timed on their own, so that the report can tell waiting for the disk from
    // the rest of the step.
    const auto start = std::chrono::steady_clock::now();
    const Status status = m_disk.Commit();
    m_cost.commitSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status;
  }

 private:
  IDisk& m_disk;
  Cost& m_cost;
};

// Runs the step on a new wrapper with zeroed counters and times it from outside, the wrapper's
// small overhead included. A failing step ends the process, so a returned Cost is that of a
// completed step.
Cost Measure(IDisk& disk, const std::function<Status(IDisk&)>& step) {
  Cost cost;
  CountingDisk counting(disk, cost);
  const auto start = std::chrono::steady_clock::now();
  const Status status = step(counting);
  cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!status.ok()) {
    std::fprintf(stderr, "capacity_probe_bench: %s\n", status.reason.c_str());
    std::exit(1);
  }
  return cost;
}

// Parses the arguments as the command line tool's own and runs the command on the disk passed in,
// which is the counting wrapper when called from main, so that the command's traffic is counted.
Status Run(IDisk& disk, const std::vector<std::string>& args) {
  fbinst::CommandLine command;
  if (Status parsed = fbinst::ParseCommandLine(args, command); !parsed.ok()) return parsed;
  return fbinst::RunDiskCommand(command, disk);
}

// O_TRUNC drops what an earlier run left, and ftruncate then sets the length without writing data.
// The image reads as zeros, and 64 GiB take up almost no room until something is written.
void MakeSparseImage(const std::string& path, std::uint64_t bytes) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  close(fd);
}

// One entry per round in each vector, at the same index.
struct Summary {
  std::vector<double> probeSeconds, probeCommitShares, makeSeconds, ratios;
};

// The counts printed are those of the single pair of costs passed in, while the times are spread
// over all the rounds in the summary.
void Report(const char* name, const Cost& probe, const Cost& make, const Summary& summary) {
  // Charged per call, whatever the number of sectors: 10 reads and 20 writes give 10/1010 +
  // 20/141, about 0.15 s.
  const double deviceSeconds = probe.reads * kStickReadSeconds + probe.writes * kStickWriteSeconds;
  // Takes the values by copy, so sorting leaves the summary in round order. The format must hold
  // exactly three conversions for doubles, and there must be at least one value.
  const auto minMedMax = [](std::vector<double> values, const char* format) {
    std::sort(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, format, values.front(), Median(values), values.back());
    return std::string(text);
  };
  std::printf("%s image:\n", name);
  std::printf("  probe: %llu reads (%llu sectors), %llu writes (%llu sectors), %llu commits\n",
              static_cast<unsigned long long>(probe.reads),
              static_cast<unsigned long long>(probe.sectorsRead),
              static_cast<unsigned long long>(probe.writes),
              static_cast<unsigned long long>(probe.sectorsWritten),
              static_cast<unsigned long long>(probe.commits));
  std::printf("  make (its own probe included): %llu reads, %llu writes (%.1f MiB), %llu commits\n",
              static_cast<unsigned long long>(make.reads), static_cast<unsigned long long>(make.writes),
              make.sectorsWritten * fbinst::kSectorSize / 1048576.0,
              static_cast<unsigned long long>(make.commits));
  // Both shares are fractions, not percentages: 0.0200 of the bytes is 2 %.
  std::printf("  probe's share of the make's writes: %.4f of the bytes (goal at most 0.02), "
              "%.3f of the calls\n",
              static_cast<double>(probe.sectorsWritten) / make.sectorsWritten,
              static_cast<double>(probe.writes) / make.writes);
  std::printf("  probe's device time on a stick, estimated: %.2f s (goal at most 1 s)\n", deviceSeconds);
  std::printf("  on the image, min/median/max of %zu rounds: probe %s s, make %s s, ratio %s\n",
              summary.ratios.size(), minMedMax(summary.probeSeconds, "%.4f/%.4f/%.4f").c_str(),
              minMedMax(summary.makeSeconds, "%.3f/%.3f/%.3f").c_str(),
              minMedMax(summary.ratios, "%.4f/%.4f/%.4f").c_str());
  std::printf("  share of the probe's time spent in its two commits: %s\n",
              minMedMax(summary.probeCommitShares, "%.2f/%.2f/%.2f").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s WORK_FOLDER ARCHIVE [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1], archive = argv[2];
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  // The ull suffix keeps the shift in 64 bits; 16 << 30 would overflow an int.
  const struct {
    const char* name;
    std::uint64_t bytes;
  } sizes[] = {{"16 GiB", 16ull << 30}, {"64 GiB", 64ull << 30}};

  fbinst::ImageDiskSystem disks(folder, "");
  for (const auto& size : sizes) {
    Summary summary;
    // Declared outside the round loop, so Report gets the counts of the last round.
    Cost probe, make;
    for (int round = 0; round < rounds; ++round) {
      // The file name belongs to the disk name "(hd1)" opened below in the same folder; change
      // them together.
      const std::string image = folder + "/hd1.img";
      MakeSparseImage(image, size.bytes);
      // Another file's dirty pages (the archive, the last round's image)
      // would otherwise be flushed by the first commit timed.
      sync();
      std::unique_ptr<IDisk> disk;
      if (Status s = disks.Open("(hd1)", true, disk); !s.ok()) {
        std::fprintf(stderr, "capacity_probe_bench: %s\n", s.reason.c_str());
        return 1;
      }
      // The probe comes first, on the blank image, before the make has written to it.
      probe = Measure(*disk, fbinst::ProbeCapacity);
      // The three commands share one Cost. Each runs only if the one before it succeeded, and the
      // first failure goes back to Measure, which stops the benchmark.
      make = Measure(*disk, [&](IDisk& counted) {
        Status s = Run(counted, {"(hd1)", "format", "--extended", "105m", "--force", "--fat32",
                                 "--align", "--primary", "8m"});
        if (s.ok()) s = Run(counted, {"(hd1)", "load", archive});
        if (s.ok()) s = Run(counted, {"(hd1)", "pack"});
        return s;
      });
      summary.probeSeconds.push_back(probe.seconds);
      summary.probeCommitShares.push_back(probe.commitSeconds / probe.seconds);
      summary.makeSeconds.push_back(make.seconds);
      // Divided within the round, so that a slow spell of the machine tends to weigh on both
      // times; the report then takes the median of these ratios, not the ratio of the medians.
      summary.ratios.push_back(probe.seconds / make.seconds);
      // The disk is released before its image is deleted, because a deleted file keeps its space
      // for as long as it is open.
      disk.reset();
      unlink(image.c_str());
    }
    Report(size.name, probe, make, summary);
  }
  return 0;
}
