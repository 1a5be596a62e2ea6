// A build without a backend for the system's disks (the Linux build, whose
// disks are image files only): it offers no disk and refuses every device.
#include "system_disks.h"

namespace fbinst {
namespace {

class NoSystemDisks : public IDiskSystem {
 public:
  Status ListDisks(std::vector<int>& numbers) override {
    numbers.clear();
    return Status::Ok();
  }
  Status Locate(const std::string& device, int&) override { return Refused(device); }
  Status Open(const std::string& device, bool, std::unique_ptr<IDisk>&) override {
    return Refused(device);
  }

 private:
  static Status Refused(const std::string& device) {
    return Status::Fail(ExitCode::kUnknownDisk,
                        "此版本不能访问系统磁盘 " + device + "：请用 FBINST_DISKS 指定磁盘映像");
  }
};

}  // namespace

std::unique_ptr<IDiskSystem> OpenSystemDisks() { return std::make_unique<NoSystemDisks>(); }

}  // namespace fbinst
