#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the preparation controller needs of the world around it. The Windows
// program implements these over its dialog, its resources, its files and
// its threads; the native tests implement them with fakes. Names avoid the
// Win32 macros (LoadString, DeleteFile, MessageBox, ...) on purpose.

// The main dialog as the controller sees it.
class IControllerView {
 public:
  virtual bool IsButtonChecked(int controlId) = 0;
  virtual void SetButtonChecked(int controlId, bool checked) = 0;
  virtual void ShowStatusText(const std::string& text) = 0;
  virtual void StartBusyAnimation() = 0;
  virtual void StopBusyAnimation() = 0;
  // Modal box with the program's caption, no icon and an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // Modal box with the program's caption, no icon, Yes and No (the
  // default); true when the user answers Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  // Modal; when the user accepts, UM_MAKE_CONFIRMED arrives later.
  virtual void ShowMakeConfirmation() = 0;
  // The dialog's default close handling (it ends as a cancel).
  virtual void CloseByDefault() = 0;
  virtual void EndWithCancel() = 0;

 protected:
  ~IControllerView() = default;
};

// The program's string table; texts come in code page 936, as the program
// holds every text.
class IStringTable {
 public:
  virtual std::string LoadText(unsigned id) = 0;

 protected:
  ~IStringTable() = default;
};

// A file of the temp directory that no other process can write, rename or
// delete while this lives, and that holds the bytes the program meant it to
// hold. Reading stays allowed: the command processor reads the scripts, the
// tool its archive, and the system the tool when it starts it. A file a
// job runs is held from the moment it is written until the job has ended,
// so that nothing can be put in its place in between.
class IHeldFile {
 public:
  virtual ~IHeldFile() = default;
};
using HeldFile = std::unique_ptr<IHeldFile>;

// The temp directory and the files the preparation keeps in it.
class IWorkspace {
 public:
  // The system's temp directory, ending with a backslash.
  virtual std::string QueryTempDir() = 0;
  // Writes one resource of the program to the path; false when the file
  // could not be written whole.
  virtual bool WriteResourceToFile(const std::string& path, unsigned short id,
                                   const char* type) = 0;
  // Holds the file with exactly the resource's bytes: the file is written
  // again first when it is missing or differs. Nothing when that cannot be
  // made sure.
  virtual HeldFile HoldResourceFile(const std::string& path, unsigned short id,
                                    const char* type) = 0;
  // Creates or truncates the file, writes the text as its bytes and holds
  // it. On failure the user has been told the file error, and nothing is
  // returned.
  virtual HeldFile WriteScriptFile(const std::string& path, const std::string& text) = 0;
  // The lines of a text file without their line ends (CR LF is one line
  // end); nothing when the file cannot be opened.
  virtual std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) = 0;
  // A missing file or one in use (held ones too) is left alone silently.
  virtual void RemoveFile(const std::string& path) = 0;

 protected:
  ~IWorkspace() = default;
};

// Starts one new worker thread and hands it the job; false when no worker
// could be started.
class IWorkerStarter {
 public:
  virtual bool StartWorker(int jobCode, int showState) = 0;

 protected:
  ~IWorkerStarter() = default;
};

// The target list: a sorted drop-down combo box with an edit field.
class ITargetList {
 public:
  // Removes every entry and the edit text.
  virtual void RemoveAll() = 0;
  // Inserts the entry at its sorted place.
  virtual void AddEntry(const std::string& text) = 0;
  // Shows the text in the edit field.
  virtual void SetPrompt(const std::string& text) = 0;
  // The text of the selected entry; nothing when none is selected.
  virtual std::optional<std::string> SelectedEntry() = 0;

 protected:
  ~ITargetList() = default;
};

// The system's logical drives.
class IDriveSource {
 public:
  // Root paths (a letter, a colon and a backslash), in the system's order.
  virtual std::vector<std::string> LogicalDriveRoots() = 0;
  virtual bool IsRemovableDrive(const std::string& root) = 0;
  // The formatting tool's number N, as in "(hdN)", of the disk that holds
  // the Windows directory; nothing when the system does not tell it.
  virtual std::optional<int> SystemDiskNumber() = 0;
  // The same number of the disk that holds the drive's volume; nothing when
  // the system does not tell it.
  virtual std::optional<int> DiskNumberOfDrive(const std::string& root) = 0;

 protected:
  ~IDriveSource() = default;
};

enum class CommandOutcome {
  kEnded,
  kEndedAtLimit,  // still running at the time limit: ended, with every program it started
  kNotStarted,
};

// The system's command processor. Run returns when the command has ended,
// or has been ended at the time limit; meanwhile the windows of the
// calling thread go on painting and answering, so that the handlers of the
// controller may run inside it.
class ICommandProcessor {
 public:
  virtual CommandOutcome Run(const std::string& commandText, const std::string& workingDirectory,
                             unsigned limitMs) = 0;

 protected:
  ~ICommandProcessor() = default;
};

// Everything the controller reaches the world through.
struct ControllerPorts {
  IControllerView& view;
  IStringTable& strings;
  IWorkspace& workspace;
  IWorkerStarter& workers;
  ITargetList& targetList;
  IDriveSource& drives;
  ICommandProcessor& commands;
};
