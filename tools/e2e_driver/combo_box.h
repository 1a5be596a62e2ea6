#pragma once
#include <string>
#include <vector>

#include "window.h"

namespace e2e {

// A combo box of the program under test. Its edit field is Text().
class ComboBox : public Window {
 public:
  explicit ComboBox(const Window& window) : Window(window) {}

  // The list's entries in list order, code page 936.
  std::vector<std::string> Entries() const;
  // Selects the entry with exactly this text and tells the parent with
  // CBN_SELCHANGE, as a user's choice does; a selection set by message alone
  // notifies nobody. Sent, so the program has handled the change on return
  // (a handler that opened a modal box would fail the bound).
  // Throws, listing the entries, when none has this text.
  void Select(const std::string& entry) const;
};

}  // namespace e2e
