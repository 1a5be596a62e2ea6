#include "combo_box.h"

#include <algorithm>

#include "driver_error.h"
#include "program_text.h"

namespace e2e {

namespace {
constexpr size_t kEntryRoom = 1024;  // characters, far beyond any entry
}  // namespace

std::vector<std::string> ComboBox::Entries() const {
  // The program may be filling the list while it is read: an entry that is
  // gone by the time it is asked for ends the reading, and the caller sees
  // the list as it stood (waits poll again).
  std::vector<std::string> entries;
  const auto count = static_cast<int>(Send(CB_GETCOUNT));
  for (int index = 0; index < count; ++index) {
    const LRESULT length = Send(CB_GETLBTEXTLEN, index);
    if (length == CB_ERR) break;
    // CB_GETLBTEXT takes no buffer size. Across processes Wine may count an
    // ANSI list's entry in bytes of code page 936 when it copies it back,
    // and the entry may change between the two calls: leave ample room.
    std::wstring text(std::max<size_t>(2 * static_cast<size_t>(length) + 2, kEntryRoom), L'\0');
    const LRESULT copied = Send(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    if (copied == CB_ERR) break;
    text.resize(std::min(static_cast<size_t>(copied), text.size()));
    entries.push_back(ToProgramText(text));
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
