#pragma once
#include <windows.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// A menu, class or title field of a dialog template: an ordinal (0xFFFF and
// a number) or a UTF-16 text, empty when the field is a single zero word.
struct NameOrOrdinal {
  WORD ordinal = 0;  // 0 for a text
  std::wstring text;

  bool operator==(const NameOrOrdinal& other) const {
    return ordinal == other.ordinal && text == other.text;
  }
};
inline NameOrOrdinal Ordinal(WORD number) { return {number, {}}; }
inline NameOrOrdinal Text(const wchar_t* text) { return {0, text}; }
void PrintTo(const NameOrOrdinal& field, std::ostream* out);

struct DialogItem {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal title;
  WORD creationDataBytes = 0;
};

// A DIALOGEX template field by field, as the dialog manager reads it.
struct DialogExTemplate {
  WORD version = 0;
  WORD signature = 0;
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  NameOrOrdinal title;
  WORD pointSize = 0;  // the font fields, present with DS_SETFONT
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::wstring typeface;
  std::vector<DialogItem> items;
  std::size_t length = 0;  // up to the end of the last item
};

// False when the bytes are no DIALOGEX template or end inside one.
bool ReadDialogEx(const BYTE* bytes, std::size_t size, DialogExTemplate& dialog);
