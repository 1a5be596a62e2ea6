// Listing and selection of the target disk: the removable drives by letter,
// or every disk of the formatting tool's listing.

#include <optional>

#include "job_messages.h"
#include "device_token.h"
#include "preparation_controller.h"
#include "res/resource_ids.h"
#include "texts.h"
#include "tool_interface.h"
#include "workspace_files.h"

namespace {

constexpr char kExcludedDrive[] = "A:";

// The device token of a drive entry: its letter and colon.
std::optional<std::string> DriveTokenOf(const std::string& entry) {
  const std::string token = entry.substr(0, 2);
  if (IsDriveLetterToken(token)) return token;
  return std::nullopt;
}

// The device token of a listing line: the whole disk name it begins with,
// "(hd1)" or "(hd12)" alike.
std::optional<std::string> DiskTokenOf(const std::string& entry) {
  const std::size_t end = entry.find(')');
  if (end == std::string::npos) return std::nullopt;
  const std::string token = entry.substr(0, end + 1);
  if (IsToolDiskName(token)) return token;
  return std::nullopt;
}

// Runs the tool's listing into the listing file. The command processor
// wants the whole line in one more pair of quotes when it starts with one.
std::string ListingCommand(const std::string& tempDir) {
  return "\"\"" + tempDir + "fbinst\" -l>\"" + tempDir + kListingFileName + "\"\"";
}

}  // namespace

void CPreparationController::ListDriveLetters() {
  m_nListMode = LIST_DRIVE_LETTERS;
  m_targetList.RemoveAll();
  for (const std::string& root : m_drives.LogicalDriveRoots()) {
    if (root.empty()) continue;
    const std::string name = root.substr(0, root.size() - 1);
    if (m_drives.IsRemovableDrive(root) && name != kExcludedDrive)
      m_targetList.AddEntry(name + kRemovableEntrySuffix);
  }
  m_targetList.SetPrompt(kPromptSelectUsbDisk);
}

void CPreparationController::ListToolDisks() {
  m_nListMode = LIST_TOOL_DISKS;
  m_targetList.RemoveAll();
  const std::string listingPath = g_strTempDir + kListingFileName;
  m_commands.Run(ListingCommand(g_strTempDir));
  if (const auto lines = m_workspace.ReadTextLines(listingPath)) {
    for (const std::string& line : *lines) m_targetList.AddEntry(line);
    m_workspace.RemoveFile(listingPath);
  }
  // The reason file of a listing is no job's; the one reason worth a word
  // is the missing right, which leaves the list without a disk.
  const std::optional<std::string> reason = TakeToolReason();
  if (reason && *reason == fbinst::kNeedsAdministratorReason)
    m_targetList.AddEntry(kEntryNeedsAdministrator);
  m_targetList.SetPrompt(kPromptSelectUsbDisk);
}

void CPreparationController::OnBnClickedRefresh() {
  if (m_nListMode == LIST_DRIVE_LETTERS) {
    ListDriveLetters();
  } else {
    ListToolDisks();
  }
  m_targetList.SetPrompt(kPromptSelectDisk);
  m_bTargetSelected = 0;
}

void CPreparationController::OnBnClickedPortableDisk() {
  if (m_view.IsButtonChecked(IDC_PORTABLE_DISK)) {
    ListToolDisks();
  } else {
    ListDriveLetters();
  }
  m_bTargetSelected = 0;
}

// Only an entry that names a disk makes a target; any other leaves the
// selection as it was.
void CPreparationController::OnCbnSelchangeTarget() {
  const std::optional<std::string> entry = m_targetList.SelectedEntry();
  if (!entry) return;
  const bool toolDisks = m_nListMode == LIST_TOOL_DISKS;
  const std::optional<std::string> token = toolDisks ? DiskTokenOf(*entry) : DriveTokenOf(*entry);
  if (!token) return;
  (toolDisks ? m_strDiskToken : m_strDriveToken) = *token;
  (toolDisks ? m_strDiskEntry : m_strDriveEntry) = *entry;
  if (!toolDisks) m_nDriveDiskNumber = m_drives.DiskNumberOfDrive(*token + "\\");
  m_bTargetSelected = 1;
}
