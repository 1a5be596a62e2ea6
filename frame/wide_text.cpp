#include "wide_text.h"

std::wstring WideFrom(const std::string& text, UINT codePage) {
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string NarrowFrom(const wchar_t* text, int length, UINT codePage) {
  const int size = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, text, length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

// Converted back and compared: the one test that holds for every code page
// (the default-character flag is refused for UTF-8 and some others, and a
// best-fit mapping such as 'é' to 'e' sets no flag at all).
std::optional<std::string> NarrowExactly(const std::wstring& text, UINT codePage) {
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size == 0 && length != 0) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, narrow.data(), size,
                      nullptr, nullptr);
  if (WideFrom(narrow, codePage) != text) return std::nullopt;
  return narrow;
}
