#include "preparation_controller.h"

#include <optional>

#include "job_messages.h"
#include "device_token.h"
#include "job_script.h"
#include "res/resource_ids.h"
#include "texts.h"
#include "tool_interface.h"
#include "workspace_files.h"

std::string g_strTempDir;

namespace {
constexpr int kHiddenWindow = 0;  // show state of the script's console window

// A failure's message, then the tool's reason on a line of its own.
std::string FailureMessage(const char* message, const std::string& reason) {
  return reason.empty() ? message : message + std::string(kReasonSeparator) + reason;
}
}  // namespace

CPreparationController::CPreparationController(const ControllerPorts& ports)
    : m_view(ports.view),
      m_strings(ports.strings),
      m_workspace(ports.workspace),
      m_workers(ports.workers),
      m_targetList(ports.targetList),
      m_drives(ports.drives),
      m_commands(ports.commands),
      m_nListMode(LIST_DRIVE_LETTERS) {}

void CPreparationController::PrepareWorkspace() {
  g_strTempDir = m_workspace.QueryTempDir();
  RemoveLeftovers();
  m_view.SetButtonChecked(IDC_PORTABLE_DISK, false);
  // A tool file that cannot be written is not reported here.
  m_workspace.WriteResourceToFile(g_strTempDir + kToolFileName, IDR_FBINST_EXE,
                                  kPayloadResourceType);
}

void CPreparationController::ResetBootMode() {
  m_strMakeTemplate = m_strings.LoadText(IDS_MAKE_HDD_TEMPLATE);
  m_view.SetButtonChecked(IDC_RADIO_HDD, true);
  m_view.SetButtonChecked(IDC_RADIO_ZIP, false);
}

void CPreparationController::OnBnClickedHddMode() {
  if (m_view.IsButtonChecked(IDC_RADIO_ZIP)) m_view.SetButtonChecked(IDC_RADIO_ZIP, false);
  m_strMakeTemplate = m_strings.LoadText(IDS_MAKE_HDD_TEMPLATE);
}

void CPreparationController::OnBnClickedZipMode() {
  if (m_view.IsButtonChecked(IDC_RADIO_HDD)) m_view.SetButtonChecked(IDC_RADIO_HDD, false);
  m_strMakeTemplate = m_strings.LoadText(IDS_MAKE_ZIP_TEMPLATE);
}

void CPreparationController::OnBnClickedStart() {
  if (RefuseWhileJobRuns()) return;
  if (m_bTargetSelected != 1) {
    m_view.ShowMessage(kTextNoTarget);
    return;
  }
  if (RefuseSystemDisk()) return;
  m_view.ShowMakeConfirmation();
}

long CPreparationController::OnMakeConfirmed() {
  if (RefuseWhileJobRuns() || RefuseSystemDisk()) return 0;
  m_bTargetSelected = 0;
  const std::string scriptPath = g_strTempDir + kMakeScriptFileName;
  const std::optional<std::string> script =
      ComposeMakeScript(m_strMakeTemplate, DeviceToken(), g_strTempDir);
  if (!script) {
    m_view.ShowMessage(kTextNoTarget);
    return 0;
  }
  if (!HoldToolForJob() || !WriteChosenDisk() || !WriteJobFile(scriptPath, *script)) {
    m_jobFiles.clear();
    return 0;
  }
  LaunchJob(JOB_MAKE);
  return 0;
}

void CPreparationController::OnBnClickedRestore() {
  if (RefuseWhileJobRuns()) return;
  const std::optional<std::string> script =
      m_bTargetSelected == 1
          ? ComposeRestoreScript(m_strings.LoadText(IDS_RESTORE_TEMPLATE), DeviceToken(),
                                 g_strTempDir)
          : std::nullopt;
  if (!script) {
    m_view.ShowMessage(kTextNoTarget);
    return;
  }
  if (RefuseSystemDisk()) return;
  // A restore formats the disk's data partition: every file on it is lost.
  if (!m_view.AskYesNo(kQuestionRestoreBefore + TargetEntry() + kQuestionRestoreAfter)) return;
  if (!HoldToolForJob()) return;
  m_view.ShowStatusText(kStatusRestoring);
  m_view.StartBusyAnimation();
  if (!WriteChosenDisk() || !WriteJobFile(g_strTempDir + kRestoreScriptFileName, *script)) {
    // No job runs: take back the signs of one.
    m_jobFiles.clear();
    m_view.StopBusyAnimation();
    m_view.ShowStatusText("");
    return;
  }
  LaunchJob(JOB_RESTORE);
}

long CPreparationController::OnJobDone(int jobCode, int outcome) {
  if (jobCode != JOB_MAKE && jobCode != JOB_RESTORE) return 0;
  // The make script ends with a bare "exit", whose exit code is 0 whatever
  // the tool did: a reason the tool left behind tells the failure.
  const std::optional<std::string> reason = TakeToolReason();
  // The job has ended: its files may go.
  m_jobFiles.clear();
  m_workspace.RemoveFile(g_strTempDir + kChosenDiskFileName);
  const bool succeeded = outcome == JOB_SUCCEEDED && !reason;
  m_nRunningJob = 0;
  if (jobCode == JOB_MAKE) {
    FinishMake(succeeded, reason.value_or(""));
  } else {
    FinishRestore(succeeded, reason.value_or(""));
  }
  return 0;
}

void CPreparationController::OnClose() {
  if (!ConfirmEnd()) return;
  // The program ends, and its holds would end with it.
  m_jobFiles.clear();
  m_workspace.RemoveFile(g_strTempDir + kToolFileName);
  m_view.CloseByDefault();
}

void CPreparationController::OnBnClickedExit() {
  if (ConfirmEnd()) m_view.EndWithCancel();
}

// Ended during a job, the program leaves the tool working on the disk alone
// and the user never learns how it went.
bool CPreparationController::ConfirmEnd() {
  if (m_nRunningJob == 0 || m_bEndConfirmed) return true;
  // Another way of ending while the question is open waits for its answer.
  if (m_bAskingToEnd) return false;
  m_bAskingToEnd = true;
  m_bEndConfirmed = m_view.AskYesNo(kQuestionEndDuringJob);
  m_bAskingToEnd = false;
  return m_bEndConfirmed;
}

bool CPreparationController::MakeWayForAnotherCopy() {
  if (m_nRunningJob != 0) return false;
  m_bMadeWay = true;
  return true;
}

const std::string& CPreparationController::DeviceToken() const {
  return m_nListMode == LIST_DRIVE_LETTERS ? m_strDriveToken : m_strDiskToken;
}

const std::string& CPreparationController::TargetEntry() const {
  return m_nListMode == LIST_DRIVE_LETTERS ? m_strDriveEntry : m_strDiskEntry;
}

// What the user saw of the target: for a drive letter the disk under it at
// the selection, for a disk its size as the listing gave it.
fbinst::DiskExpectation CPreparationController::ChosenDisk() const {
  fbinst::DiskExpectation chosen;
  chosen.device = DeviceToken();
  if (m_nListMode == LIST_DRIVE_LETTERS) {
    chosen.diskNumber = m_nDriveDiskNumber;
  } else {
    chosen.diskNumber = ToolDiskNumber(m_strDiskToken);
    chosen.sectors = fbinst::ListedSectors(m_strDiskEntry);
  }
  return chosen;
}

// The tool writes no disk but the one described beside it (a stick swapped
// since the listing gets the same token).
bool CPreparationController::WriteChosenDisk() {
  return WriteJobFile(g_strTempDir + kChosenDiskFileName,
                      fbinst::FormatDiskExpectation(ChosenDisk()));
}

// Written and held with the job's files; false when it could not be
// written, and the user has been told.
bool CPreparationController::WriteJobFile(const std::string& path, const std::string& text) {
  HeldFile file = m_workspace.WriteScriptFile(path, text);
  if (!file) return false;
  m_jobFiles.push_back(std::move(file));
  return true;
}

// The files of a job that an earlier run left behind when it was ended
// during the job. Only one program runs at a time, so none is this run's.
void CPreparationController::RemoveLeftovers() {
  for (const char* name : {kMakeScriptFileName, kRestoreScriptFileName, kArchiveFileName,
                           kToolReasonFileName, kChosenDiskFileName})
    m_workspace.RemoveFile(g_strTempDir + name);
}

// A copy that has made way for another is ending: a click or a confirmation
// still queued starts nothing, since the job would end with the process.
bool CPreparationController::RefuseWhileJobRuns() {
  if (m_bMadeWay) return true;
  if (m_nRunningJob == 0) return false;
  m_view.ShowMessage(kTextJobStillRunning);
  return true;
}

// Every disk of the tool's listing is shown, the one that holds Windows
// too; it is never a target. When the system does not tell which disk that
// is, nothing is refused on a guess.
bool CPreparationController::RefuseSystemDisk() {
  if (m_nListMode != LIST_TOOL_DISKS) return false;
  const std::optional<int> target = ToolDiskNumber(m_strDiskToken);
  const std::optional<int> systemDisk = m_drives.SystemDiskNumber();
  if (!target || !systemDisk || *target != *systemDisk) return false;
  m_view.ShowMessage(kTextSystemDisk);
  return true;
}

// The tool that the job runs: checked against the program's own, written
// again when it differs, and held until the job has ended.
bool CPreparationController::HoldToolForJob() {
  HeldFile tool = m_workspace.HoldResourceFile(g_strTempDir + kToolFileName, IDR_FBINST_EXE,
                                               kPayloadResourceType);
  if (!tool) {
    m_view.ShowMessage(kTextToolUnavailable);
    return false;
  }
  m_jobFiles.push_back(std::move(tool));
  return true;
}

// The script is written; hand the job to a new worker and show that it runs.
void CPreparationController::LaunchJob(int jobCode) {
  // A reason that an earlier job left is not this job's.
  m_workspace.RemoveFile(g_strTempDir + kToolReasonFileName);
  const bool started = m_workers.StartWorker(jobCode, kHiddenWindow);
  m_nRunningJob = jobCode;
  if (jobCode == JOB_MAKE) {
    m_view.ShowStatusText(kStatusMaking);
    m_view.StartBusyAnimation();
  }
  if (!started) OnJobDone(jobCode, JOB_FAILED);
}

// The tool's own word on a failure: the first line of its reason file,
// the root cause, since the later steps of the same script fail too. The
// file is gone afterwards; nothing when the tool left none.
std::optional<std::string> CPreparationController::TakeToolReason() {
  const std::string path = g_strTempDir + kToolReasonFileName;
  const std::optional<std::vector<std::string>> lines = m_workspace.ReadTextLines(path);
  if (!lines) return std::nullopt;
  m_workspace.RemoveFile(path);
  return lines->empty() ? std::string() : lines->front();
}

void CPreparationController::FinishMake(bool succeeded, const std::string& reason) {
  m_view.StopBusyAnimation();
  m_view.ShowStatusText(succeeded ? kStatusMakeSucceeded : kStatusMakeFailed);
  m_workspace.RemoveFile(g_strTempDir + kMakeScriptFileName);
  m_workspace.RemoveFile(g_strTempDir + kArchiveFileName);
  m_view.ShowMessage(succeeded ? kMessageMakeSucceeded : FailureMessage(kMessageMakeFailed, reason));
}

void CPreparationController::FinishRestore(bool succeeded, const std::string& reason) {
  m_view.StopBusyAnimation();
  m_view.ShowStatusText(succeeded ? kStatusRestoreSucceeded : kStatusRestoreFailed);
  m_view.ShowMessage(succeeded ? kMessageRestoreSucceeded
                               : FailureMessage(kMessageRestoreFailed, reason));
  m_workspace.RemoveFile(g_strTempDir + kRestoreScriptFileName);
}
