/*
 * Implements image access on POSIX systems with positioned reads and writes on one file
 * descriptor. Open checks the file and takes its size once; the object then owns the descriptor
 * until its destructor closes it. Folder listing and path joining stand apart and hold no state.
 */
#include "image_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fbinst {
namespace {

class PosixImageFile : public ImageFile {
 public:
  PosixImageFile(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
  ~PosixImageFile() override { close(m_fd); }

  std::uint64_t Size() const override { return m_size; }

  bool ReadAt(std::uint64_t offset, std::size_t bytes, unsigned char* out) override {
    while (bytes > 0) {
      // pread may return fewer bytes than asked, so the loop continues from where it stopped; 0
      // means end of file and fails the read, since the caller needs every byte.
      const ssize_t got = pread(m_fd, out, bytes, static_cast<off_t>(offset));
      if (got <= 0) return false;
      out += got;
      offset += static_cast<std::uint64_t>(got);
      bytes -= static_cast<std::size_t>(got);
    }
    return true;
  }

  bool WriteAt(std::uint64_t offset, std::size_t bytes, const unsigned char* data) override {
    while (bytes > 0) {
      const ssize_t put = pwrite(m_fd, data, bytes, static_cast<off_t>(offset));
      if (put <= 0) return false;
      data += put;
      offset += static_cast<std::uint64_t>(put);
      bytes -= static_cast<std::size_t>(put);
    }
    return true;
  }

  bool Flush() override { return fsync(m_fd) == 0; }

 private:
  int m_fd;
  std::uint64_t m_size;
};

}  // namespace

bool ImageFile::IsWriteProtected(const std::string& path) {
  // By the permission bits, not by access(): root may write any file, but
  // an image whose owner took the write bits away is meant as protected.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::unique_ptr<ImageFile> ImageFile::Open(const std::string& path, bool forWriting) {
  const int fd = open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  // Checked on the open descriptor, so type and size belong to the file actually opened. A
  // directory can be opened read-only and must be refused here.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<PosixImageFile>(fd, static_cast<std::uint64_t>(info.st_size));
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    struct stat info {};
    const std::string name = entry->d_name;
    // stat follows symbolic links, so a link to a regular file is listed too; entries that cannot
    // be examined are left out.
    if (stat(PathIn(folder, name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
      names.push_back(name);
  }
  closedir(dir);
  return names;
}

std::string PathIn(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
}

}  // namespace fbinst
