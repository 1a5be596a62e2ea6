// A disk image that looks like an "expanded" stick: it reports eight times
// the backing file's size and maps every offset onto the backing file
// modulo its size, as such a stick wraps its addresses.
//
//   fake_capacity_fs BACKING_FILE MOUNTPOINT [FUSE options, e.g. -f -s]

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "model_disk_fs.h"

namespace {

constexpr std::uint64_t kClaimedFactor = 8;

class WrappingDisk : public model_disk::DiskModel {
 public:
  explicit WrappingDisk(const model_disk::BackingFile& backing) : m_backing(backing) {}

  std::uint64_t Size() const override { return m_backing.size * kClaimedFactor; }

  int Read(char* buffer, std::size_t size, std::uint64_t offset) override {
    return Wrapped(size, offset, [&](std::size_t done, std::size_t piece, off_t real) {
      return pread(m_backing.fd, buffer + done, piece, real);
    });
  }

  int Write(const char* data, std::size_t size, std::uint64_t offset) override {
    return Wrapped(size, offset, [&](std::size_t done, std::size_t piece, off_t real) {
      return pwrite(m_backing.fd, data + done, piece, real);
    });
  }

  int Flush() override { return fdatasync(m_backing.fd) == 0 ? 0 : -errno; }

 private:
  // Runs `transfer` over the pieces of [offset, offset + size) as they land
  // on the backing file. Returns the bytes moved or a negative errno.
  template <typename Transfer>
  int Wrapped(std::size_t size, std::uint64_t offset, Transfer transfer) {
    std::size_t done = 0;
    while (done < size) {
      const std::uint64_t real = (offset + done) % m_backing.size;
      const auto piece =
          static_cast<std::size_t>(std::min<std::uint64_t>(size - done, m_backing.size - real));
      const ssize_t moved = transfer(done, piece, static_cast<off_t>(real));
      if (moved < 0) return done ? static_cast<int>(done) : -errno;
      if (moved == 0) break;
      done += static_cast<std::size_t>(moved);
    }
    return static_cast<int>(done);
  }

  model_disk::BackingFile m_backing;
};

std::unique_ptr<model_disk::DiskModel> MakeWrappingDisk(const model_disk::BackingFile& backing) {
  return std::make_unique<WrappingDisk>(backing);
}

}  // namespace

int main(int argc, char** argv) { return model_disk::RunModelDisk(argc, argv, MakeWrappingDisk); }
