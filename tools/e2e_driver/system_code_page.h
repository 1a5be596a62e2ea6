#pragma once
#include <string>

namespace e2e {

// The driver reads texts in their wide form, which every window answers
// alike (Wine passes CB_GETLBTEXT to another process unconverted when asked
// in the narrow form), and hands them to tests in the system code page, 936
// where the tests run, as the program itself holds them.
std::string ToSystemCodePage(const std::wstring& text);

}  // namespace e2e
