/*
 * Turns a disk expectation into key=value lines and reads such text back. The device is required;
 * the disk number and the sector count are written only when present. Reading is strict: an
 * unknown key, a repeated one or a malformed value rejects the whole text, while blank lines and
 * the order of the lines do not matter.
 */
#include "disk_expectation.h"

#include <cctype>
#include <sstream>

#include "device_token.h"

namespace fbinst {
namespace {

constexpr char kDeviceKey[] = "device";
constexpr char kDiskKey[] = "disk";
constexpr char kSectorsKey[] = "sectors";
constexpr std::size_t kMostDigits = 19;  // every number below 10^19 fits 64 bits
constexpr std::uint64_t kLargestDisk = 999999999;  // as ToolDiskNumber takes them

std::optional<std::uint64_t> Number(const std::string& digits) {
  // Checked before the loop, so that the multiplication below cannot overflow.
  if (digits.empty() || digits.size() > kMostDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

}  // namespace

std::string FormatDiskExpectation(const DiskExpectation& expectation) {
  std::string text = std::string(kDeviceKey) + "=" + expectation.device + "\r\n";
  if (expectation.diskNumber)
    text += std::string(kDiskKey) + "=" + std::to_string(*expectation.diskNumber) + "\r\n";
  if (expectation.sectors)
    text += std::string(kSectorsKey) + "=" + std::to_string(*expectation.sectors) + "\r\n";
  return text;
}

std::optional<DiskExpectation> ParseDiskExpectation(const std::string& text) {
  DiskExpectation expectation;
  bool hasDevice = false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // getline takes off only the LF; the CR that the formatter writes would otherwise spoil the
    // value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    const std::optional<std::uint64_t> number = Number(value);
    // Each branch needs its field still unset, so a second line with the same key ends in the
    // rejection below, even when its value is the same.
    if (key == kDeviceKey && !hasDevice && IsDeviceToken(value)) {
      expectation.device = value;
      hasDevice = true;
    } else if (key == kDiskKey && !expectation.diskNumber && number && *number <= kLargestDisk) {
      expectation.diskNumber = static_cast<int>(*number);
    } else if (key == kSectorsKey && !expectation.sectors && number) {
      expectation.sectors = number;
    } else {
      return std::nullopt;
    }
  }
  if (!hasDevice) return std::nullopt;
  return expectation;
}

}  // namespace fbinst
