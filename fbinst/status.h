#pragma once
#include <string>

// The outcome of every step of the tool. Each code is the tool's exit code
// and is documented in README.md; the reason is one line in Chinese (code
// page 936, as every narrow text of this build), shown to the user.
namespace fbinst {

enum class ExitCode : int {
  kOk = 0,
  kUsage = 1,         // a command line the tool does not accept
  kUnknownDisk = 2,   // no such disk, or one the tool would not list
  kAccessDenied = 3,  // the system refused access: not run as administrator
  kDiskInUse = 4,     // a volume on the disk could not be locked
  kReadOnly = 5,      // the medium is write-protected
  kDiskTooSmall = 6,
  kDiskTooLarge = 7,  // beyond what an MBR partition table addresses
  kNoLayout = 8,      // load or pack on a disk without our boot layout
  kBadArchive = 9,    // damaged, truncated or not an archive
  kArchiveTooLarge = 10,
  kIoError = 11,       // a read, write or flush failed midway
  kVerifyFailed = 12,  // what was read back differs from what was written
  kFakeCapacity = 13,  // the disk holds less than it reports
  kNotLoaded = 14,     // pack before load, or an archive without boot code
  kUnsupportedDisk = 15,  // sectors other than 512 bytes, or a volume over several disks
  kEarlierStepFailed = 16,  // a step of the same job failed before: nothing more is written
  kDiskChanged = 17,        // not the disk the user chose in the program's list
};

struct Status {
  ExitCode code = ExitCode::kOk;
  std::string reason;

  static Status Ok() { return {}; }
  static Status Fail(ExitCode code, std::string reason) { return {code, std::move(reason)}; }
  bool ok() const { return code == ExitCode::kOk; }
};

}  // namespace fbinst
