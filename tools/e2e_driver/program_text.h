#pragma once
#include <string>

namespace e2e {

// The driver reads texts in their wide form, which every window answers
// alike (Wine passes CB_GETLBTEXT to another process unconverted when asked
// in the narrow form), and hands them to tests in code page 936, as the
// program itself holds them and the tests spell them, whatever the system's
// code page.
std::string ToProgramText(const std::wstring& text);

}  // namespace e2e
