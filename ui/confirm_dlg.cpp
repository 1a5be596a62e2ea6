/*
 * Reports the user's OK to the main window by message, then closes as if cancelled.
 */
#include "confirm_dlg.h"

#include "core/job_messages.h"
#include "frame/win_app.h"
#include "res/resource_ids.h"

namespace {
constexpr WPARAM kConfirmedParameter = 20;  // not read by the receiver
}  // namespace

CSsfeDig::CSsfeDig() : CDialogEx(IDD_CONFIRM_MAKE) {}

BEGIN_MESSAGE_MAP(CSsfeDig)
  ON_BN_CLICKED(IDOK, OnBnClickedOk)
END_MESSAGE_MAP()

void CSsfeDig::OnBnClickedOk() {
  // Posted, not sent, so this handler can close the box without waiting for the make.
  if (CWnd* mainWindow = AfxGetMainWnd()) mainWindow->PostMessage(UM_MAKE_CONFIRMED, kConfirmedParameter, 0);
  OnCancel();
}
