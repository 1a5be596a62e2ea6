/*
 * One pass copies the text and puts an extra character before each one that needs it: a&5% becomes
 * a^&5%% outside quotes and a&5%% inside.
 */
#include "batch_text.h"

namespace {

// A lead byte of a double-byte character in code page 936.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

bool IsOperator(char c) { return c == '&' || c == '|' || c == '<' || c == '>' || c == '^'; }

}  // namespace

std::string EscapeForBatch(const std::string& text, bool insideQuotes) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A lead byte with nothing after it falls through and is copied alone.
    if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      out += c;
      out += text[++i];
      continue;
    }
    if (c == '%') {
      out += '%';
    } else if (!insideQuotes && IsOperator(c)) {
      out += '^';
    }
    out += c;
  }
  return out;
}
