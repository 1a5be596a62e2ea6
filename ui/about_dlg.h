#pragma once
#include "frame/dialog.h"

// The About box, opened from the window menu.
class CAboutDlg : public CDialogEx {
 public:
  CAboutDlg();
};
