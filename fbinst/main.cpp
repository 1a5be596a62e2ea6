// fbinst: lays out and formats a USB disk, loads a boot-file archive into
// its boot area and installs its boot code. See README.md beside this file.
#include <string>
#include <vector>

#include "tool.h"

int main(int argc, char** argv) {
  return fbinst::RunTool(std::vector<std::string>(argv + 1, argv + argc));
}
