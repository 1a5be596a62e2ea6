// A FUSE file system that makes a disk image look like an "expanded" stick:
// it presents one file, named as the backing file, eight times the backing
// file's size, and maps every offset onto the backing file modulo its size,
// as such a stick wraps its addresses. Tests point the image backend at it.
//
//   fake_capacity_fs BACKING_FILE MOUNTPOINT [FUSE options, e.g. -f -s]

#define FUSE_USE_VERSION 31
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kClaimedFactor = 8;

struct Backing {
  int fd = -1;
  std::uint64_t size = 0;
  std::string path;  // "/" and the backing file's name
};
Backing g_backing;

bool IsImage(const char* path) { return g_backing.path == path; }

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
  std::memset(st, 0, sizeof *st);
  if (std::strcmp(path, "/") == 0) {
    st->st_mode = S_IFDIR | 0755;
    st->st_nlink = 2;
  } else if (IsImage(path)) {
    st->st_mode = S_IFREG | 0644;
    st->st_nlink = 1;
    st->st_size = static_cast<off_t>(g_backing.size * kClaimedFactor);
  } else {
    return -ENOENT;
  }
  return 0;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
  if (std::strcmp(path, "/") != 0) return -ENOENT;
  fill(buffer, ".", nullptr, 0, FUSE_FILL_DIR_PLUS);
  fill(buffer, "..", nullptr, 0, FUSE_FILL_DIR_PLUS);
  fill(buffer, g_backing.path.c_str() + 1, nullptr, 0, FUSE_FILL_DIR_PLUS);
  return 0;
}

int Open(const char* path, fuse_file_info* fi) {
  if (!IsImage(path)) return -ENOENT;
  // Unbuffered opens bypass the kernel's cache of this file, as asked.
  if (fi->flags & O_DIRECT) fi->direct_io = 1;
  return 0;
}

// A disk does not change its size.
int Truncate(const char*, off_t, fuse_file_info*) { return -EPERM; }

// Runs `transfer` over the pieces of [offset, offset + size) as they land on
// the backing file, stopping at the claimed end. Returns the bytes moved or
// a negative errno.
template <typename Transfer>
int Wrapped(std::size_t size, off_t offset, Transfer transfer) {
  const std::uint64_t claimed = g_backing.size * kClaimedFactor;
  std::size_t done = 0;
  auto at = static_cast<std::uint64_t>(offset);
  while (done < size && at < claimed) {
    const std::uint64_t real = at % g_backing.size;
    const std::size_t piece = static_cast<std::size_t>(
        std::min<std::uint64_t>({size - done, g_backing.size - real, claimed - at}));
    const ssize_t moved = transfer(done, piece, static_cast<off_t>(real));
    if (moved < 0) return done ? static_cast<int>(done) : -errno;
    if (moved == 0) break;
    done += static_cast<std::size_t>(moved);
    at += static_cast<std::uint64_t>(moved);
  }
  return static_cast<int>(done);
}

int Read(const char*, char* buffer, std::size_t size, off_t offset, fuse_file_info*) {
  return Wrapped(size, offset, [&](std::size_t done, std::size_t piece, off_t real) {
    return pread(g_backing.fd, buffer + done, piece, real);
  });
}

int Write(const char*, const char* data, std::size_t size, off_t offset, fuse_file_info*) {
  return Wrapped(size, offset, [&](std::size_t done, std::size_t piece, off_t real) {
    return pwrite(g_backing.fd, data + done, piece, real);
  });
}

int Fsync(const char*, int, fuse_file_info*) { return fdatasync(g_backing.fd) == 0 ? 0 : -errno; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BACKING_FILE MOUNTPOINT [FUSE options]\n", argv[0]);
    return 2;
  }
  const std::string backing = argv[1];
  g_backing.fd = open(backing.c_str(), O_RDWR);
  struct stat st {};
  if (g_backing.fd < 0 || fstat(g_backing.fd, &st) != 0 || st.st_size <= 0) {
    std::fprintf(stderr, "%s: cannot use %s as the backing file\n", argv[0], backing.c_str());
    return 2;
  }
  g_backing.size = static_cast<std::uint64_t>(st.st_size);
  g_backing.path = backing.substr(backing.find_last_of('/') + 1).insert(0, "/");

  fuse_operations operations{};
  operations.getattr = GetAttr;
  operations.readdir = ReadDir;
  operations.open = Open;
  operations.truncate = Truncate;
  operations.read = Read;
  operations.write = Write;
  operations.fsync = Fsync;

  std::vector<char*> fuseArgs{argv[0]};
  fuseArgs.insert(fuseArgs.end(), argv + 2, argv + argc);
  return fuse_main(static_cast<int>(fuseArgs.size()), fuseArgs.data(), &operations, nullptr);
}
