#pragma once
// The visible top-level windows of one process, looked up anew on each call
// (Wine lists the windows of every process in the prefix).

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "dialog.h"
#include "message_box.h"

namespace e2e {

class ProcessWindows {
 public:
  explicit ProcessWindows(DWORD processId) : m_processId(processId) {}

  // The window without an owner: a dialog program's main dialog, whatever
  // its caption (it may have none). Dialogs and message boxes that it opens
  // are owned by it.
  std::optional<Dialog> FindMain() const;
  // A dialog (class "#32770") with exactly this caption.
  std::optional<Dialog> FindDialog(const std::string& caption) const;
  // A dialog with a button and a text static with id 0xFFFF. A static
  // with id -1 in a DIALOG template gets that id too (in a DIALOGEX
  // template it keeps -1): tell such a dialog by its caption or message.
  std::optional<MessageBoxWindow> FindMessageBox() const;

 private:
  HWND FindFirst(const std::function<bool(HWND)>& matches) const;

  DWORD m_processId;
};

}  // namespace e2e
