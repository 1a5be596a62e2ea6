#pragma once
// In-memory stand-ins for the controller's ports, for the native and the
// Windows tests. What the controller does to the display is recorded as one
// ordered list of events, so that tests can check texts and order.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controller_ports.h"
#include "preparation_controller.h"
#include "job_messages.h"
#include "res/resource_ids.h"
#include "res/script_templates.h"

class FakeView : public IControllerView {
 public:
  bool IsButtonChecked(int id) override { return checked.count(id) != 0; }
  void SetButtonChecked(int id, bool on) override {
    if (on) checked.insert(id); else checked.erase(id);
  }
  void ShowStatusText(const std::string& text) override { events.push_back("status:" + text); }
  void StartBusyAnimation() override { events.push_back("animation:start"); }
  void StopBusyAnimation() override { events.push_back("animation:stop"); }
  void ShowMessage(const std::string& text) override {
    events.push_back("message:" + text);
    if (whileMessageShown) whileMessageShown();
  }
  bool AskYesNo(const std::string& text) override {
    events.push_back("question:" + text);
    if (whileMessageShown) whileMessageShown();
    return answerYes;
  }
  void ShowMakeConfirmation() override { events.push_back("confirm"); }
  void CloseByDefault() override { events.push_back("close"); }
  void EndWithCancel() override { events.push_back("cancel"); }

  std::set<int> checked;
  std::vector<std::string> events;
  std::function<void()> whileMessageShown;  // while any modal box is open
  bool answerYes = true;
};

class FakeStrings : public IStringTable {
 public:
  std::string LoadText(unsigned id) override {
    switch (id) {
      case IDS_MAKE_HDD_TEMPLATE: return MAKE_HDD_TEMPLATE;
      case IDS_MAKE_ZIP_TEMPLATE: return MAKE_ZIP_TEMPLATE;
      case IDS_RESTORE_TEMPLATE: return RESTORE_TEMPLATE;
      default: return "";
    }
  }
};

// A held file counts in `held` while it lives.
class FakeHold : public IHeldFile {
 public:
  FakeHold(std::multiset<std::string>& held, std::string path)
      : m_held(held), m_path(std::move(path)) {
    m_held.insert(m_path);
  }
  ~FakeHold() override { m_held.erase(m_held.find(m_path)); }

 private:
  std::multiset<std::string>& m_held;
  std::string m_path;
};

class FakeWorkspace : public IWorkspace {
 public:
  std::string QueryTempDir() override { return tempDir; }
  bool WriteResourceToFile(const std::string& path, unsigned short id, const char*) override {
    files[path] = "resource " + std::to_string(id);
    return true;
  }
  // Whatever the file held, it holds the resource now.
  HeldFile HoldResourceFile(const std::string& path, unsigned short id, const char*) override {
    if (failToolHolds) return nullptr;
    files[path] = "resource " + std::to_string(id);
    return std::make_unique<FakeHold>(held, path);
  }
  HeldFile WriteScriptFile(const std::string& path, const std::string& text) override {
    if (failScriptWrites) return nullptr;
    files[path] = text;
    return std::make_unique<FakeHold>(held, path);
  }
  // The listing file holds listingLines; any other file its content, cut
  // at each CR LF.
  std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) override {
    const auto file = files.find(path);
    if (file == files.end()) return std::nullopt;
    if (path == tempDir + "config.ini") return listingLines;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < file->second.size();) {
      const std::size_t end = std::min(file->second.find("\r\n", start), file->second.size());
      lines.push_back(file->second.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  // As on Windows, a held file cannot be deleted.
  void RemoveFile(const std::string& path) override {
    if (held.count(path) == 0) files.erase(path);
  }

  bool Has(const std::string& name) const { return files.count(tempDir + name) != 0; }
  bool IsHeld(const std::string& name) const { return held.count(tempDir + name) != 0; }
  std::string Content(const std::string& name) const {
    const auto file = files.find(tempDir + name);
    return file == files.end() ? "" : file->second;
  }

  std::string tempDir = "C:\\Temp\\";
  std::map<std::string, std::string> files;
  std::vector<std::string> listingLines;  // what a listing file holds
  std::multiset<std::string> held;
  bool failScriptWrites = false;
  bool failToolHolds = false;
};

class FakeWorkers : public IWorkerStarter {
 public:
  explicit FakeWorkers(std::vector<std::string>& events) : m_events(events) {}
  bool StartWorker(int jobCode, int showState) override {
    m_events.push_back("worker:" + std::to_string(jobCode));
    started.push_back({jobCode, showState});
    return canStart;
  }
  struct Job { int code; int showState; };
  std::vector<Job> started;
  bool canStart = true;

 private:
  std::vector<std::string>& m_events;
};

class FakeTargetList : public ITargetList {
 public:
  void RemoveAll() override { entries.clear(); prompt.clear(); selected.reset(); }
  void AddEntry(const std::string& text) override { entries.insert(text); }
  void SetPrompt(const std::string& text) override { prompt = text; }
  std::optional<std::string> SelectedEntry() override { return selected; }

  std::multiset<std::string> entries;  // sorted, as the combo box keeps them
  std::string prompt;
  std::optional<std::string> selected;
};

class FakeDrives : public IDriveSource {
 public:
  std::vector<std::string> LogicalDriveRoots() override { return roots; }
  bool IsRemovableDrive(const std::string& root) override { return removable.count(root) != 0; }
  std::optional<int> SystemDiskNumber() override { return systemDisk; }
  std::optional<int> DiskNumberOfDrive(const std::string& root) override {
    const auto disk = diskOfDrive.find(root);
    if (disk == diskOfDrive.end()) return std::nullopt;
    return disk->second;
  }
  std::vector<std::string> roots;
  std::set<std::string> removable;
  std::optional<int> systemDisk;  // unknown, as when the system call fails
  std::map<std::string, int> diskOfDrive;  // by root; others unknown
};

// Running the listing command "creates" the listing file with the lines the
// test gave, unless the tool is said to be missing, and the tool's reason
// file when the test gave one. The dialog answers while the command runs:
// whileRunning stands for what the user does meanwhile.
class FakeCommandProcessor : public ICommandProcessor {
 public:
  explicit FakeCommandProcessor(FakeWorkspace& workspace) : m_workspace(workspace) {}
  CommandOutcome Run(const std::string& text, const std::string& workingDirectory,
                     unsigned limitMs) override {
    commands.push_back(text);
    workingDirectories.push_back(workingDirectory);
    limitsMs.push_back(limitMs);
    toolHeldWhileRunning.push_back(m_workspace.IsHeld("fbinst.exe"));
    if (toolPresent) {
      m_workspace.files[m_workspace.tempDir + "config.ini"] = "listing";
      if (reasonFile) m_workspace.files[m_workspace.tempDir + "fbinst.err"] = *reasonFile;
    }
    deepest = std::max(deepest, ++m_running);
    if (whileRunning) std::exchange(whileRunning, nullptr)();
    --m_running;
    return outcome;
  }
  std::vector<std::string> commands;
  std::vector<std::string> workingDirectories;
  std::vector<unsigned> limitsMs;
  std::vector<bool> toolHeldWhileRunning;
  int deepest = 0;  // how many commands ran at once at most
  bool toolPresent = true;
  std::optional<std::string> reasonFile;
  CommandOutcome outcome = CommandOutcome::kEnded;
  std::function<void()> whileRunning;  // once, during the next command

 private:
  FakeWorkspace& m_workspace;
  int m_running = 0;
};

// A controller wired to a fake of each of its ports.
struct FakeWiredController {
  FakeView view;
  FakeStrings strings;
  FakeWorkspace workspace;
  FakeWorkers workers{view.events};
  FakeTargetList targetList;
  FakeDrives drives;
  FakeCommandProcessor commands{workspace};
  CPreparationController controller{
      ControllerPorts{view, strings, workspace, workers, targetList, drives, commands}};
};
