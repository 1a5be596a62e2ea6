#pragma once
#include <gtest/gtest.h>

#include "tests/common/fake_ports.h"

// A controller wired to fakes, started up as the dialog starts it, with a
// removable drive H: and a fixed drive I:.
class ControllerTest : public ::testing::Test, protected FakeWiredController {
 protected:
  ControllerTest() {
    drives.roots = {"C:\\", "H:\\", "I:\\"};
    drives.removable = {"H:\\"};
  }

  void StartUp() {
    controller.PrepareWorkspace();
    controller.ListDriveLetters();
    controller.ResetBootMode();
  }

  void Select(const std::string& entry) {
    targetList.selected = entry;
    controller.OnCbnSelchangeTarget();
  }

  void SwitchToolDisks(bool on) {
    view.SetButtonChecked(IDC_PORTABLE_DISK, on);
    controller.OnBnClickedPortableDisk();
  }

  void MakeOn(const std::string& entry) {
    Select(entry);
    controller.OnBnClickedStart();
    controller.OnMakeConfirmed();
  }

  std::vector<std::string> TakeEvents() { return std::exchange(view.events, {}); }
};
