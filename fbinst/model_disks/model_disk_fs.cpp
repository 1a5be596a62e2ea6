// Serves one disk image, and a read-only text of counters if the model has one, through FUSE
// callbacks. RunModelDisk opens the backing file, has the model built over it and fills g_served
// before it enters fuse_main, because the callbacks use that state without checking it. Reads and
// writes of the image are cut to the reported size first, so a model sees only ranges within its
// Size().
#define FUSE_USE_VERSION 31
#include "model_disk_fs.h"

#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace model_disk {
namespace {

constexpr char kCountersPath[] = "/counters";

struct Served {
  std::string imagePath;  // "/" and the backing file's name
  std::unique_ptr<DiskModel> model;
};
Served g_served;

bool IsImage(const char* path) { return g_served.imagePath == path; }
bool IsCounters(const char* path) {
  // A model without counters returns an empty text, and the path then counts as missing in every
  // callback that asks here.
  return std::strcmp(path, kCountersPath) == 0 && !g_served.model->Counters().empty();
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
  std::memset(st, 0, sizeof *st);
  if (std::strcmp(path, "/") == 0) {
    st->st_mode = S_IFDIR | 0755;
    st->st_nlink = 2;
  } else if (IsImage(path)) {
    st->st_mode = S_IFREG | 0644;
    st->st_nlink = 1;
    st->st_size = static_cast<off_t>(g_served.model->Size());
  } else if (IsCounters(path)) {
    st->st_mode = S_IFREG | 0444;
    st->st_nlink = 1;
    // The text can grow between this call and a read, so the size is only a snapshot; Open sets
    // direct_io for that reason.
    st->st_size = static_cast<off_t>(g_served.model->Counters().size());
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
  // Directory entries are bare names, so the leading slash is skipped.
  fill(buffer, g_served.imagePath.c_str() + 1, nullptr, 0, FUSE_FILL_DIR_PLUS);
  if (IsCounters(kCountersPath)) fill(buffer, kCountersPath + 1, nullptr, 0, FUSE_FILL_DIR_PLUS);
  return 0;
}

int Open(const char* path, fuse_file_info* fi) {
  if (IsCounters(path)) {
    if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EACCES;
    fi->direct_io = 1;  // read anew at each open, whatever size was reported
    return 0;
  }
  if (!IsImage(path)) return -ENOENT;
  // With direct_io the kernel's page cache is bypassed and each transfer reaches the model;
  // otherwise repeated reads may be answered from the cache.
  if (g_served.model->AlwaysDirect() || (fi->flags & O_DIRECT)) fi->direct_io = 1;
  return 0;
}

// A disk does not change its size.
int Truncate(const char*, off_t, fuse_file_info*) { return -EPERM; }

// The part of [offset, offset + size) within the disk's reported size.
std::size_t WithinDisk(std::size_t size, off_t offset) {
  const std::uint64_t end = g_served.model->Size();
  const auto at = static_cast<std::uint64_t>(offset);
  // The comparison comes first because end - at would wrap around for an offset past the end. With
  // a size of 1000, 200 bytes at 900 become 100, and at 1000 they become 0.
  return at >= end ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(size, end - at));
}

int Read(const char* path, char* buffer, std::size_t size, off_t offset, fuse_file_info*) {
  if (IsCounters(path)) {
    const std::string text = g_served.model->Counters();
    const auto at = static_cast<std::size_t>(offset);
    // Returning 0 at or past the end tells the reader that the file is finished.
    if (at >= text.size()) return 0;
    const std::size_t part = std::min(size, text.size() - at);
    std::memcpy(buffer, text.data() + at, part);
    return static_cast<int>(part);
  }
  const std::size_t part = WithinDisk(size, offset);
  return part == 0 ? 0 : g_served.model->Read(buffer, part, static_cast<std::uint64_t>(offset));
}

int Write(const char*, const char* data, std::size_t size, off_t offset, fuse_file_info*) {
  const std::size_t part = WithinDisk(size, offset);
  // A write that starts at or past the end fails as on a full device, while one that crosses the
  // end is shortened and returns the smaller count.
  return part == 0 ? -ENOSPC
                   : g_served.model->Write(data, part, static_cast<std::uint64_t>(offset));
}

int Fsync(const char*, int, fuse_file_info*) { return g_served.model->Flush(); }

}  // namespace

int RunModelDisk(int argc, char** argv, ModelMaker make) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BACKING_FILE MOUNTPOINT [FUSE options]\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  BackingFile backing;
  backing.fd = open(path.c_str(), O_RDWR);
  struct stat st {};
  // An empty backing file is refused too: a model may take offsets modulo its size, as the
  // wrapping disk does.
  if (backing.fd < 0 || fstat(backing.fd, &st) != 0 || st.st_size <= 0) {
    std::fprintf(stderr, "%s: cannot use %s as the backing file\n", argv[0], path.c_str());
    return 2;
  }
  backing.size = static_cast<std::uint64_t>(st.st_size);
  // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is the
  // name; "/tmp/a.img" gives "a.img".
  backing.name = path.substr(path.find_last_of('/') + 1);
  g_served.imagePath = "/" + backing.name;
  g_served.model = make(backing);

  fuse_operations operations{};
  operations.getattr = GetAttr;
  operations.readdir = ReadDir;
  operations.open = Open;
  operations.truncate = Truncate;
  operations.read = Read;
  operations.write = Write;
  operations.fsync = Fsync;

  // FUSE must not see the backing file's path: "prog a.img /mnt -f" is handed on as "prog /mnt
  // -f".
  std::vector<char*> fuseArgs{argv[0]};
  fuseArgs.insert(fuseArgs.end(), argv + 2, argv + argc);
  return fuse_main(static_cast<int>(fuseArgs.size()), fuseArgs.data(), &operations, nullptr);
}

}  // namespace model_disk
