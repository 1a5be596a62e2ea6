// A formatting tool that fails every command as ours does when a disk
// cannot be written: it appends one line of reason, naming the command, to
// its reason file "fbinst.err" beside itself, and ends with exit code 11.
// Tests put it in place of the tool that the program wrote out.

#include <windows.h>

#include <fstream>
#include <string>

int main(int argc, char** argv) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string reasonFile = self;
  reasonFile = reasonFile.substr(0, reasonFile.rfind('\\') + 1) + "fbinst.err";
  const std::string command = argc > 2 ? argv[2] : "";
  std::ofstream(reasonFile, std::ios::binary | std::ios::app) << "无法写入磁盘(" << command << ")\r\n";
  return 11;
}
