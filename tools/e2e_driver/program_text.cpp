/*
 * Turns wide window text into the program's narrow text through NarrowFrom.
 */
#include "program_text.h"

#include "frame/wide_text.h"

namespace e2e {

std::string ToProgramText(const std::wstring& text) { return NarrowFrom(text); }

}  // namespace e2e
