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
// The tool lists in well under a second; a disk that does not answer may
// hold it for good.
constexpr unsigned kListingLimitMs = 30000;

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

// Runs the tool's listing into the listing file, the tool named by its
// full path, as the scripts name it.
std::string ListingCommand(const std::string& tempDir) {
  return "\"" + tempDir + kToolFileName + "\" -l>\"" + tempDir + kListingFileName + "\"";
}

}  // namespace

void CPreparationController::ListDriveLetters() {
  m_nListMode = LIST_DRIVE_LETTERS;
  m_bTargetSelected = 0;
  m_targetList.RemoveAll();
  for (const std::string& root : m_drives.LogicalDriveRoots()) {
    if (root.empty()) continue;
    const std::string name = root.substr(0, root.size() - 1);
    if (m_drives.IsRemovableDrive(root) && name != kExcludedDrive)
      m_targetList.AddEntry(name + kRemovableEntrySuffix);
  }
  m_targetList.SetPrompt(kPromptSelectUsbDisk);
}

// The selection is cleared first: the user may press Start while the tool
// lists, and the list is empty then.
void CPreparationController::ListToolDisks() {
  m_nListMode = LIST_TOOL_DISKS;
  m_bTargetSelected = 0;
  m_targetList.RemoveAll();
  // Asked for again while the tool lists (the dialog answers meanwhile):
  // the running listing runs once more, since both would write the one
  // listing file.
  if (m_bToolListing) {
    m_bListAgain = true;
    return;
  }
  m_bToolListing = true;
  std::vector<std::string> entries;
  do {
    m_bListAgain = false;
    entries = RunToolListing();
  } while (m_bListAgain);
  m_bToolListing = false;
  // A drive letter listing asked for meanwhile has taken the list over.
  if (m_nListMode != LIST_TOOL_DISKS) return;
  for (const std::string& entry : entries) m_targetList.AddEntry(entry);
  m_targetList.SetPrompt(kPromptSelectUsbDisk);
}

void CPreparationController::OnBnClickedRefresh() {
  if (m_nListMode == LIST_DRIVE_LETTERS) {
    ListDriveLetters();
  } else {
    ListToolDisks();
  }
  m_targetList.SetPrompt(kPromptSelectDisk);
}

void CPreparationController::OnBnClickedPortableDisk() {
  if (m_view.IsButtonChecked(IDC_PORTABLE_DISK)) {
    ListToolDisks();
  } else {
    ListDriveLetters();
  }
}

// One run of the tool's listing: its lines, or the one entry that says why
// there are none. The tool is checked and held as for a job, since it runs
// with the same rights.
std::vector<std::string> CPreparationController::RunToolListing() {
  const HeldFile tool = m_workspace.HoldResourceFile(g_strTempDir + kToolFileName,
                                                     IDR_FBINST_EXE, kPayloadResourceType);
  if (!tool) return {};
  const std::string listingPath = g_strTempDir + kListingFileName;
  const CommandOutcome outcome =
      m_commands.Run(ListingCommand(g_strTempDir), g_strTempDir, kListingLimitMs);
  std::vector<std::string> entries = m_workspace.ReadTextLines(listingPath).value_or(
      std::vector<std::string>());
  m_workspace.RemoveFile(listingPath);
  // The reason file of a listing is no job's; the one reason worth a word
  // is the missing right, which leaves the list without a disk.
  const std::optional<std::string> reason = TakeToolReason();
  if (outcome == CommandOutcome::kEndedAtLimit) return {kEntryListingTimedOut};
  if (reason && *reason == fbinst::kNeedsAdministratorReason)
    entries.push_back(kEntryNeedsAdministrator);
  return entries;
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
