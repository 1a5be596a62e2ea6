#pragma once
#include "frame/win_app.h"

// The application: runs the main dialog modally; the process lives exactly
// as long as that dialog.
class CdormelApp : public CWinApp {
 public:
  BOOL InitInstance() override;
};
