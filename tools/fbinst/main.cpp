// Development stand-in for the formatting tool "fbinst". It accepts exactly
// the command lines the program uses, works on disk image files (see
// disk_set.h), prints the listing in the real tool's format, and logs every
// call to the file named by FBINST_LOG. Any other command line is refused.
// FBINST_DELAY_MS makes every disk command take that long, as a slow disk
// does, so that tests can act while a job runs.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "disk_image.h"
#include "disk_set.h"
#include "tool_interface.h"

namespace {

enum ExitCode { kOk = 0, kBadCommandLine = 1, kUnknownDisk = 2, kDiskError = 3, kNotLoaded = 4 };

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "fbinst: %s\n", message.c_str());
  return code;
}

// The arguments as the caller wrote them: on Windows the raw command line
// after the program name, so that quoting shows in the log.
std::string ArgumentText([[maybe_unused]] const std::vector<std::string>& args) {
#ifdef _WIN32
  const char* line = GetCommandLineA();
  const bool quoted = *line == '"';
  for (++line; *line && (quoted ? *line != '"' : *line != ' ' && *line != '\t'); ++line) {
  }
  if (quoted && *line) ++line;
  while (*line == ' ' || *line == '\t') ++line;
  return line;
#else
  std::string text;
  for (const std::string& arg : args) {
    if (!text.empty()) text += ' ';
    text += arg.find(' ') == std::string::npos ? arg : '"' + arg + '"';
  }
  return text;
#endif
}

void WaitAsASlowDiskWould() {
  const char* delay = std::getenv("FBINST_DELAY_MS");
  if (delay && *delay) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
}

void LogCall(const std::vector<std::string>& args) {
  const char* logPath = std::getenv("FBINST_LOG");
  if (!logPath || !*logPath) return;
  std::ofstream(logPath, std::ios::app) << ArgumentText(args) << '\n';
}

int ListDisks(const DiskSet& disks) {
  for (const auto& [number, image] : disks.Disks()) {
    disk_image::Header header;
    const std::string error = disk_image::ReadHeader(image, header);
    if (!error.empty()) return Fail(kDiskError, error);
    std::printf("%s\n", fbinst::FormatListingLine(number, disk_image::SectorCount(image),
                                                  header.bootLayout)
                            .c_str());
  }
  return kOk;
}

int Format(const std::filesystem::path& image, const std::vector<std::string>& options) {
  disk_image::Header header;
  if (options == fbinst::HddFormatOptions() || options == fbinst::ZipFormatOptions()) {
    header.bootLayout = true;
    header.zip = options == fbinst::ZipFormatOptions();
  } else if (options != fbinst::RawFormatOptions()) {
    return Fail(kBadCommandLine, "unsupported format options");
  }
  const std::string error = disk_image::WriteHeader(image, header);
  return error.empty() ? kOk : Fail(kDiskError, error);
}

int Load(const std::filesystem::path& image, const std::string& archive) {
  disk_image::Header header;
  std::string error = disk_image::ReadHeader(image, header);
  if (error.empty() && !header.bootLayout) error = "disk has no boot layout";
  if (error.empty()) error = disk_image::LoadArchive(image, archive, header.archiveSize);
  if (error.empty()) error = disk_image::WriteHeader(image, header);
  return error.empty() ? kOk : Fail(kDiskError, error);
}

int Pack(const std::filesystem::path& image) {
  disk_image::Header header;
  std::string error = disk_image::ReadHeader(image, header);
  if (!error.empty()) return Fail(kDiskError, error);
  if (header.archiveSize == 0) return Fail(kNotLoaded, "no archive loaded");
  header.packed = true;
  error = disk_image::WriteHeader(image, header);
  return error.empty() ? kOk : Fail(kDiskError, error);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  LogCall(args);
  const DiskSet disks = DiskSet::FromEnvironment();

  if (args.size() == 1 && args[0] == fbinst::kListOption) return ListDisks(disks);
  if (args.size() < 2) return Fail(kBadCommandLine, "usage: fbinst DEVICE COMMAND OPTIONS | -l");

  const std::string& command = args[1];
  const std::vector<std::string> options(args.begin() + 2, args.end());
  const bool known = command == fbinst::kFormatCommand ||
                     (command == fbinst::kLoadCommand && options.size() == 1) ||
                     (command == fbinst::kPackCommand && options.empty());
  if (!known) return Fail(kBadCommandLine, "unsupported command line");

  const auto image = disks.Resolve(args[0]);
  if (!image) return Fail(kUnknownDisk, "unknown disk " + args[0]);
  WaitAsASlowDiskWould();
  if (command == fbinst::kFormatCommand) return Format(*image, options);
  if (command == fbinst::kLoadCommand) return Load(*image, options[0]);
  return Pack(*image);
}
