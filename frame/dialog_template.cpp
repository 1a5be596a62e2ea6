#include "dialog_template.h"

#include <cstring>

#include "resource_data.h"

namespace {

// Resource type of the dialog-init blocks.
constexpr WORD kDialogInitType = 240;
// Dialog-init message that carries a hosted control's saved state.
constexpr WORD kLoadHostedState = 0x0376;

// Reads a DIALOGEX template field by field. Offsets are relative to the
// template's start, whose alignment the DWORD rule of the items refers to.
class TemplateReader {
 public:
  TemplateReader(const BYTE* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

  std::size_t Offset() const { return m_offset; }
  bool Failed() const { return m_failed; }

  template <class T>
  T Read() {
    T value{};
    if (m_offset + sizeof(T) > m_size) {
      m_failed = true;
      return value;
    }
    std::memcpy(&value, m_bytes + m_offset, sizeof(T));
    m_offset += sizeof(T);
    return value;
  }
  void Skip(std::size_t count) {
    m_offset += count;
    if (m_offset > m_size) m_failed = true;
  }
  void AlignTo(std::size_t boundary) { m_offset = (m_offset + boundary - 1) / boundary * boundary; }

  // A name or an ordinal: 0x0000 (none), 0xFFFF and a number, or a zero-
  // terminated UTF-16 text. Returns the text, empty for the other forms.
  std::wstring ReadNameOrOrdinal() {
    const WORD first = Read<WORD>();
    if (first == 0x0000) return L"";
    if (first == 0xFFFF) {
      Read<WORD>();
      return L"";
    }
    std::wstring text(1, static_cast<wchar_t>(first));
    for (WORD c; !m_failed && (c = Read<WORD>()) != 0;) text += static_cast<wchar_t>(c);
    return text;
  }

 private:
  const BYTE* m_bytes;
  std::size_t m_size;
  std::size_t m_offset = 0;
  bool m_failed = false;
};

// Where a DIALOGEX template holds its item count.
constexpr std::size_t kItemCountOffset = 16;

}  // namespace

bool CDialogTemplate::Load(WORD templateId) {
  ResourceData resource;
  if (!FindResourceData(MAKEINTRESOURCEA(5) /* RT_DIALOG */, templateId, resource)) return false;
  const auto* bytes = static_cast<const BYTE*>(resource.bytes);
  m_bytes.assign(bytes, bytes + resource.size);
  m_hosted.clear();
  m_controls.clear();
  m_font = TemplateFont{};
  TakeOutHostedControls();
  ReadDialogInit(templateId);
  return true;
}

void CDialogTemplate::TakeOutHostedControls() {
  TemplateReader reader(m_bytes.data(), m_bytes.size());
  const WORD version = reader.Read<WORD>();
  const WORD signature = reader.Read<WORD>();
  reader.Skip(2 * sizeof(DWORD));  // help id, extended style
  const DWORD style = reader.Read<DWORD>();
  const WORD itemCount = reader.Read<WORD>();
  reader.Skip(2 * sizeof(short));  // position
  m_size.cx = reader.Read<short>();
  m_size.cy = reader.Read<short>();
  if (reader.Failed() || version != 1 || signature != 0xFFFF) return;
  reader.ReadNameOrOrdinal();  // menu
  reader.ReadNameOrOrdinal();  // window class
  reader.ReadNameOrOrdinal();  // title
  if (style & (DS_SETFONT | DS_SHELLFONT)) {
    m_font.pointSize = reader.Read<WORD>();
    m_font.weight = reader.Read<WORD>();
    m_font.italic = reader.Read<BYTE>();
    m_font.charset = reader.Read<BYTE>();
    m_font.typeface = reader.ReadNameOrOrdinal();
  }

  std::vector<BYTE> kept(m_bytes.begin(), m_bytes.begin() + reader.Offset());
  WORD keptCount = 0;
  for (WORD i = 0; i < itemCount && !reader.Failed(); ++i) {
    reader.AlignTo(sizeof(DWORD));
    const std::size_t start = reader.Offset();
    reader.Read<DWORD>();  // help id
    HostedControlSite site;
    site.exStyle = reader.Read<DWORD>();
    site.style = reader.Read<DWORD>();
    site.rectDialogUnits.left = reader.Read<short>();
    site.rectDialogUnits.top = reader.Read<short>();
    site.rectDialogUnits.right = site.rectDialogUnits.left + reader.Read<short>();
    site.rectDialogUnits.bottom = site.rectDialogUnits.top + reader.Read<short>();
    site.id = static_cast<int>(reader.Read<DWORD>());
    site.classIdText = reader.ReadNameOrOrdinal();
    reader.ReadNameOrOrdinal();  // title
    reader.Skip(reader.Read<WORD>());
    if (reader.Failed()) return;  // a damaged template is used as it is

    if (!site.classIdText.empty() && site.classIdText[0] == L'{') {
      m_hosted.push_back(site);
      continue;
    }
    m_controls.push_back({site.id, site.rectDialogUnits});
    kept.resize((kept.size() + 3) / 4 * 4, 0);
    kept.insert(kept.end(), m_bytes.begin() + start, m_bytes.begin() + reader.Offset());
    ++keptCount;
  }
  if (m_hosted.empty()) return;
  std::memcpy(kept.data() + kItemCountOffset, &keptCount, sizeof keptCount);
  m_bytes.swap(kept);
}

// The dialog-init block of the same id: entries of control id, message,
// length and data, ended by a zero word. Only the saved states of hosted
// controls are taken.
void CDialogTemplate::ReadDialogInit(WORD templateId) {
  ResourceData resource;
  if (m_hosted.empty() ||
      !FindResourceData(MAKEINTRESOURCEA(kDialogInitType), templateId, resource))
    return;
  TemplateReader reader(static_cast<const BYTE*>(resource.bytes), resource.size);
  for (;;) {
    const WORD controlId = reader.Read<WORD>();
    if (reader.Failed() || controlId == 0) return;
    const WORD message = reader.Read<WORD>();
    const DWORD length = reader.Read<DWORD>();
    const std::size_t start = reader.Offset();
    reader.Skip(length);
    if (reader.Failed()) return;
    if (message != kLoadHostedState) continue;
    for (HostedControlSite& site : m_hosted) {
      if (site.id != controlId) continue;
      const auto* data = static_cast<const BYTE*>(resource.bytes) + start;
      site.initialState.assign(data, data + length);
    }
  }
}
