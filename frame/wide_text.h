#pragma once
#include <windows.h>

#include <optional>
#include <string>

// The program holds its texts as code page 936 bytes, the code page of a
// Chinese Windows, whatever the system's own is; Windows gets them as UTF-16
// through the wide calls, so that they read right on any system. Paths come
// from the system and stay in its ANSI code page.
constexpr UINT kProgramCodePage = 936;

// Text of the given code page as UTF-16.
std::wstring WideFrom(const std::string& text, UINT codePage = kProgramCodePage);
// UTF-16 as text of the given code page; a character the code page lacks
// becomes its default character.
std::string NarrowFrom(const wchar_t* text, int length, UINT codePage = kProgramCodePage);
inline std::string NarrowFrom(const std::wstring& text, UINT codePage = kProgramCodePage) {
  return NarrowFrom(text.data(), static_cast<int>(text.size()), codePage);
}
// The same, but nothing when the code page lacks a character of the text.
std::optional<std::string> NarrowExactly(const std::wstring& text, UINT codePage);
