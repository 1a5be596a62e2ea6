#include "program_text.h"

#include <windows.h>

namespace e2e {

namespace {
constexpr UINT kProgramCodePage = 936;
}  // namespace

std::string ToProgramText(const std::wstring& text) {
  if (text.empty()) return {};
  const int wideLength = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(kProgramCodePage, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(kProgramCodePage, 0, text.data(), wideLength, converted.data(), length,
                      nullptr, nullptr);
  return converted;
}

}  // namespace e2e
