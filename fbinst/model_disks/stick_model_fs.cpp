// A USB stick as the benchmarks model it: it writes 20 MB/s, reads 80 MB/s
// (MB = 1,000,000 bytes) and takes 5 ms for each flush, and it serves one
// transfer at a time, each reaching it as the tool issued it (no cache of
// the system in between, as on a Windows disk handle without buffering).
// The backing file holds the bytes and is never synced: the stick's flush
// is the 5 ms it takes. The file "counters" beside the image tells what the
// stick served so far:
//   written BYTES / read BYTES / writes N / reads N / flushes N / late_us N,
// one a line; the last is the time the model answered later than its
// figures say, in microseconds, summed.
//
//   stick_model_fs BACKING_FILE MOUNTPOINT [FUSE options, e.g. -f -s]

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "model_disk_fs.h"

namespace {

constexpr double kWriteBytesPerSecond = 20e6;
constexpr double kReadBytesPerSecond = 80e6;
constexpr double kFlushSeconds = 0.005;

using Clock = std::chrono::steady_clock;

class StickModel : public model_disk::DiskModel {
 public:
  explicit StickModel(const model_disk::BackingFile& backing) : m_backing(backing) {}

  std::uint64_t Size() const override { return m_backing.size; }
  bool AlwaysDirect() const override { return true; }

  int Read(char* buffer, std::size_t size, std::uint64_t offset) override {
    const Clock::time_point start = Clock::now();
    const ssize_t got = pread(m_backing.fd, buffer, size, static_cast<off_t>(offset));
    if (got < 0) return -errno;
    m_bytesRead += static_cast<std::uint64_t>(got);
    ++m_reads;
    Take(start, static_cast<double>(got) / kReadBytesPerSecond);
    return static_cast<int>(got);
  }

  int Write(const char* data, std::size_t size, std::uint64_t offset) override {
    const Clock::time_point start = Clock::now();
    const ssize_t put = pwrite(m_backing.fd, data, size, static_cast<off_t>(offset));
    if (put < 0) return -errno;
    m_bytesWritten += static_cast<std::uint64_t>(put);
    ++m_writes;
    Take(start, static_cast<double>(put) / kWriteBytesPerSecond);
    return static_cast<int>(put);
  }

  int Flush() override {
    ++m_flushes;
    Take(Clock::now(), kFlushSeconds);
    return 0;
  }

  std::string Counters() const override {
    return "written " + std::to_string(m_bytesWritten) + "\nread " + std::to_string(m_bytesRead) +
           "\nwrites " + std::to_string(m_writes) + "\nreads " + std::to_string(m_reads) +
           "\nflushes " + std::to_string(m_flushes) + "\nlate_us " +
           std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(m_late).count()) +
           "\n";
  }

 private:
  // Returns when a transfer that reached the stick at `arrival` is done: it
  // starts once the one before it has ended and takes `seconds`. The time
  // the backing file took is part of it, not added to it. A sleeping thread
  // wakes late on a busy machine; how late is counted, so that a benchmark
  // can tell the model's delay from the tool's.
  void Take(Clock::time_point arrival, double seconds) {
    const auto cost =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    m_busyUntil = std::max(arrival, m_busyUntil) + cost;
    std::this_thread::sleep_until(m_busyUntil);
    m_late += Clock::now() - m_busyUntil;
  }

  model_disk::BackingFile m_backing;
  Clock::time_point m_busyUntil{};
  std::uint64_t m_bytesWritten = 0;
  std::uint64_t m_bytesRead = 0;
  std::uint64_t m_writes = 0;
  std::uint64_t m_reads = 0;
  std::uint64_t m_flushes = 0;
  Clock::duration m_late{};  // how much later than its figures the stick answered, summed
};

std::unique_ptr<model_disk::DiskModel> MakeStickModel(const model_disk::BackingFile& backing) {
  return std::make_unique<StickModel>(backing);
}

}  // namespace

int main(int argc, char** argv) { return model_disk::RunModelDisk(argc, argv, MakeStickModel); }
