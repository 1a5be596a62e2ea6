#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A FUSE file system that presents one disk image, named as its backing
// file, whose transfers a model of a medium serves: the disks of the tests
// and benchmarks that behave as sticks do outside our own code. The image
// backend of the tool is pointed at the mount point.
namespace model_disk {

// The file that holds a model disk's bytes.
struct BackingFile {
  int fd = -1;
  std::uint64_t size = 0;
  std::string name;  // without its folder
};

class DiskModel {
 public:
  virtual ~DiskModel() = default;
  // The size the disk reports.
  virtual std::uint64_t Size() const = 0;
  // Transfers within Size(); the bytes moved, or a negative errno.
  virtual int Read(char* buffer, std::size_t size, std::uint64_t offset) = 0;
  virtual int Write(const char* data, std::size_t size, std::uint64_t offset) = 0;
  virtual int Flush() = 0;
  // True when every transfer reaches the model, as on a Windows disk handle
  // without buffering; else only those of opens with O_DIRECT do, and the
  // system's cache serves the others.
  virtual bool AlwaysDirect() const { return false; }
  // The text of a second file beside the image, "counters"; no such file
  // when empty.
  virtual std::string Counters() const { return {}; }
};

// The main program of a model disk:
//   PROGRAM BACKING_FILE MOUNTPOINT [FUSE options, e.g. -f -s]
// opens the backing file for reading and writing, has `make` build the
// model over it, and serves the image until it is unmounted.
using ModelMaker = std::unique_ptr<DiskModel> (*)(const BackingFile& backing);
int RunModelDisk(int argc, char** argv, ModelMaker make);

}  // namespace model_disk
