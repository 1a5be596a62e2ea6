#include "combo_box.h"

#include <algorithm>

#include "driver_error.h"
#include "system_code_page.h"

namespace e2e {

std::vector<std::string> ComboBox::Entries() const {
  std::vector<std::string> entries;
  const auto count = static_cast<int>(Send(CB_GETCOUNT));
  for (int index = 0; index < count; ++index) {
    // CB_GETLBTEXT takes no buffer size. Across processes Wine may count an
    // ANSI list's entry in bytes of code page 936 when it copies it back, up
    // to twice the length the list reports in characters: leave room.
    const auto length = static_cast<size_t>(Send(CB_GETLBTEXTLEN, index));
    std::wstring text(2 * length + 2, L'\0');
    text.resize(static_cast<size_t>(
        Send(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
    entries.push_back(ToSystemCodePage(text));
  }
  return entries;
}

void ComboBox::Select(const std::string& entry) const {
  const std::vector<std::string> entries = Entries();
  const auto found = std::find(entries.begin(), entries.end(), entry);
  if (found == entries.end()) {
    std::string listed;
    for (const std::string& each : entries) listed += " \"" + each + "\"";
    throw DriverError(Describe() + " has no entry \"" + entry + "\"; it has" +
                      (listed.empty() ? " none" : listed));
  }
  Send(CB_SETCURSEL, static_cast<WPARAM>(found - entries.begin()));
  Window(GetParent(Handle()))
      .Send(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Handle()), CBN_SELCHANGE),
            reinterpret_cast<LPARAM>(Handle()));
}

}  // namespace e2e
