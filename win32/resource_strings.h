#pragma once
#include <string>

#include "core/controller_ports.h"

// The program's string table. Its texts are stored in UTF-16.
class CResourceStrings : public IStringTable {
 public:
  // In code page 936, as the program holds its texts (frame/wide_text.h).
  std::string LoadText(unsigned id) override;
  // As stored, for a text handed straight to Windows.
  std::wstring LoadWideText(unsigned id) const;
};
