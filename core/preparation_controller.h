#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controller_ports.h"
#include "disk_expectation.h"

// The temp directory, as the system reports it, ending with a backslash.
// Written once at start-up before any worker exists; read on every thread.
extern std::string g_strTempDir;

// The state of the disk preparation and the user's commands on it: boot
// mode, target selection, make and restore jobs and their completion. The
// main dialog owns one and routes its events here; the controller changes
// the display only through its view.
class CPreparationController {
 public:
  explicit CPreparationController(const ControllerPorts& ports);

  void PrepareWorkspace();
  void ResetBootMode();

  // Target listing and selection.
  void ListDriveLetters();
  void ListToolDisks();
  void OnBnClickedRefresh();
  void OnBnClickedPortableDisk();
  void OnCbnSelchangeTarget();

  void OnBnClickedHddMode();
  void OnBnClickedZipMode();
  void OnBnClickedStart();
  long OnMakeConfirmed();
  void OnBnClickedRestore();
  long OnJobDone(int jobCode, int outcome);
  void OnClose();
  void OnBnClickedExit();
  // Every way of ending the dialog asks this first: true when it may end
  // now. While a job runs the user is asked, once.
  bool ConfirmEnd();
  // A later start of the program with rights this copy lacks asks it to
  // end in its favour: true when no job runs, and from then on none starts.
  bool MakeWayForAnotherCopy();

 private:
  const std::string& DeviceToken() const;
  const std::string& TargetEntry() const;
  fbinst::DiskExpectation ChosenDisk() const;
  bool WriteChosenDisk();
  bool WriteJobFile(const std::string& path, const std::string& text);
  void RemoveLeftovers();
  bool RefuseWhileJobRuns();
  bool RefuseSystemDisk();
  bool HoldToolForJob();
  std::vector<std::string> RunToolListing();
  void LaunchJob(int jobCode);
  std::optional<std::string> TakeToolReason();
  void FinishMake(bool succeeded, const std::string& reason);
  void FinishRestore(bool succeeded, const std::string& reason);

  IControllerView& m_view;
  IStringTable& m_strings;
  IWorkspace& m_workspace;
  IWorkerStarter& m_workers;
  ITargetList& m_targetList;
  IDriveSource& m_drives;
  ICommandProcessor& m_commands;

  std::string m_strMakeTemplate;
  std::string m_strDriveToken;
  std::string m_strDiskToken;
  // The list entries the two tokens were taken from, as the user saw them.
  std::string m_strDriveEntry;
  std::string m_strDiskEntry;
  // The disk under the selected drive letter when it was selected.
  std::optional<int> m_nDriveDiskNumber;
  std::int32_t m_bTargetSelected = 0;
  std::int32_t m_nListMode;
  // The job between its start and its UM_JOB_DONE, 0 when none runs. Two
  // jobs at once would share their files in the temp directory.
  int m_nRunningJob = 0;
  bool m_bAskingToEnd = false;
  bool m_bEndConfirmed = false;
  bool m_bMadeWay = false;
  // The files of the running job (its tool, the chosen disk's record, its
  // script), held until it has ended.
  std::vector<HeldFile> m_jobFiles;
  // A tool listing runs, and the dialog answers meanwhile: a tool listing
  // asked for then runs again when it has ended.
  bool m_bToolListing = false;
  bool m_bListAgain = false;
};
