#pragma once
#include "frame/dialog.h"

// Asks before a make destroys the disk's data. Its OK posts
// UM_MAKE_CONFIRMED to the main window; the end code is never used.
class CSsfeDig : public CDialogEx {
 public:
  CSsfeDig();

 private:
  void OnBnClickedOk();
  DECLARE_MESSAGE_MAP()
};
