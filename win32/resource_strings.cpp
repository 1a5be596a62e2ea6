#include "resource_strings.h"

#include <windows.h>

#include "frame/wide_text.h"

std::string CResourceStrings::LoadText(unsigned id) { return NarrowFrom(LoadWideText(id)); }

std::wstring CResourceStrings::LoadWideText(unsigned id) const {
  // With no buffer, LoadStringW hands out the stored UTF-16 text itself, of
  // any length, without a terminating zero.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}
