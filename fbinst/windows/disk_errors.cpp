/*
 * Turns Windows error numbers into the tool's exit codes and messages, with one function for
 * opening and one for transfers. Both report write protection the same way, and an error without a
 * case of its own keeps its number in the message.
 */
#include "fbinst/windows/disk_errors.h"

#include "core/tool_interface.h"

namespace fbinst {
namespace {

std::string WindowsError(DWORD error) { return "（Windows 错误 " + std::to_string(error) + "）"; }

Status WriteProtected(const std::string& device) {
  return Status::Fail(ExitCode::kReadOnly, device + " 处于写保护状态，无法写入");
}

}  // namespace

Status OpenFailure(DWORD error, const std::string& device) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return Status::Fail(ExitCode::kAccessDenied, kNeedsAdministratorReason);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return Status::Fail(ExitCode::kUnknownDisk, "找不到 " + device);
    // A drive without a medium gets the same exit code as a disk that is not there; only the
    // message differs.
    case ERROR_NOT_READY:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return Status::Fail(ExitCode::kUnknownDisk, device + " 中没有介质");
    case ERROR_SHARING_VIOLATION:
      return Status::Fail(ExitCode::kDiskInUse,
                          device + " 正被其他程序使用，请关闭该程序后重试");
    case ERROR_WRITE_PROTECT:
      return WriteProtected(device);
    default:
      return Status::Fail(ExitCode::kIoError, "无法打开 " + device + WindowsError(error));
  }
}

// Callers also pass ERROR_SUCCESS when fewer bytes moved than they asked for, so the result is a
// failure even then.
Status TransferFailure(DWORD error, const std::string& device, const std::string& step) {
  if (error == ERROR_WRITE_PROTECT) return WriteProtected(device);
  // A transfer that ends early without an error met the end of the medium.
  const std::string cause = error == ERROR_SUCCESS ? "（未能全部完成）" : WindowsError(error);
  return Status::Fail(ExitCode::kIoError, step + "失败" + cause);
}

}  // namespace fbinst
