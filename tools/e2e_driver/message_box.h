#pragma once
#include <string>

#include "dialog.h"

namespace e2e {

// A message box of the program under test: a dialog whose message is the
// text static with id 0xFFFF. Its caption is Text(); its buttons carry the
// ids of the answers (IDOK, IDCANCEL, IDYES...).
class MessageBoxWindow : public Dialog {
 public:
  static constexpr int kMessageId = 0xFFFF;

  explicit MessageBoxWindow(const Window& window) : Dialog(window) {}

  std::string Message() const { return Item(kMessageId).Text(); }
};

}  // namespace e2e
