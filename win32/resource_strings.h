#pragma once
#include "core/controller_ports.h"

// The program's string table, converted to the system code page.
class CResourceStrings : public IStringTable {
 public:
  std::string LoadText(unsigned id) override;
};
