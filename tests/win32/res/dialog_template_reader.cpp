/*
 * Decodes a DIALOGEX template from raw bytes into a DialogExTemplate. ReadDialogEx asks a
 * FieldReader for one field after another in stored order; the reader keeps the offset and a
 * failure flag that is never cleared, so a run of fields needs only one check afterwards. PrintTo
 * writes names and ordinals readably for test failures.
 */
#include "dialog_template_reader.h"

#include <cstring>

namespace {

class FieldReader {
 public:
  FieldReader(const BYTE* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

  bool Failed() const { return m_failed; }
  std::size_t Offset() const { return m_offset; }

  // A value that would cross the end is left as it was and the offset stays put. memcpy is used
  // because fields need not be aligned for their type.
  template <class T>
  void Read(T& value) {
    if (m_offset + sizeof(T) > m_size) {
      m_failed = true;
      return;
    }
    std::memcpy(&value, m_bytes + m_offset, sizeof(T));
    m_offset += sizeof(T);
  }

  void ReadText(std::wstring& text) {
    for (;;) {
      WORD c = 0;
      Read(c);
      if (m_failed || c == 0) return;
      text += static_cast<wchar_t>(c);
    }
  }

  // The first word decides: 0xFFFF announces an ordinal, 0 an empty field, and another value is
  // already the first character of the text, so it is kept before the rest is read.
  void Read(NameOrOrdinal& field) {
    WORD first = 0;
    Read(first);
    if (first == 0xFFFF) {
      Read(field.ordinal);
    } else if (first != 0) {
      field.text.assign(1, static_cast<wchar_t>(first));
      ReadText(field.text);
    }
  }

  void Skip(std::size_t count) {
    m_offset += count;
    if (m_offset > m_size) m_failed = true;
  }
  // Rounds up to a multiple of 4 from the template's start: 10 becomes 12, and 12 stays.
  void AlignToDword() { m_offset = (m_offset + 3) & ~std::size_t{3}; }

 private:
  const BYTE* m_bytes;
  std::size_t m_size;
  std::size_t m_offset = 0;
  bool m_failed = false;
};

}  // namespace

void PrintTo(const NameOrOrdinal& field, std::ostream* out) {
  if (field.ordinal) {
    *out << "ordinal 0x" << std::hex << field.ordinal << std::dec;
    return;
  }
  *out << "text \"";
  for (wchar_t c : field.text) {
    if (c >= 0x20 && c < 0x7F)
      *out << static_cast<char>(c);
    else
      *out << "\\x" << std::hex << static_cast<unsigned>(c) << std::dec;
  }
  *out << '"';
}

bool ReadDialogEx(const BYTE* bytes, std::size_t size, DialogExTemplate& dialog) {
  FieldReader reader(bytes, size);
  WORD count = 0;
  reader.Read(dialog.version);
  reader.Read(dialog.signature);
  // These two words tell a DIALOGEX from the older template, which begins with its style.
  if (reader.Failed() || dialog.version != 1 || dialog.signature != 0xFFFF) return false;
  reader.Read(dialog.helpId);
  reader.Read(dialog.exStyle);
  reader.Read(dialog.style);
  reader.Read(count);
  reader.Read(dialog.x);
  reader.Read(dialog.y);
  reader.Read(dialog.cx);
  reader.Read(dialog.cy);
  reader.Read(dialog.menu);
  reader.Read(dialog.windowClass);
  reader.Read(dialog.title);
  if (dialog.style & DS_SETFONT) {
    reader.Read(dialog.pointSize);
    reader.Read(dialog.weight);
    reader.Read(dialog.italic);
    reader.Read(dialog.charset);
    reader.ReadText(dialog.typeface);
  }
  // Stops at the first item that runs past the end; that item is still added, half filled.
  for (WORD i = 0; i < count && !reader.Failed(); ++i) {
    reader.AlignToDword();
    DialogItem item;
    reader.Read(item.helpId);
    reader.Read(item.exStyle);
    reader.Read(item.style);
    reader.Read(item.x);
    reader.Read(item.y);
    reader.Read(item.cx);
    reader.Read(item.cy);
    reader.Read(item.id);
    reader.Read(item.windowClass);
    reader.Read(item.title);
    reader.Read(item.creationDataBytes);
    reader.Skip(item.creationDataBytes);
    dialog.items.push_back(item);
  }
  dialog.length = reader.Offset();
  return !reader.Failed();
}
