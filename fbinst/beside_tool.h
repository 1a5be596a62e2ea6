#pragma once
#include <cstdio>
#include <optional>
#include <string>

// Files beside the tool's own executable: the program's temp directory,
// where the program writes the tool and the files that go with a job.
namespace fbinst {

// fopen of the file with the given name there; null when the tool's own
// path is unknown or the file cannot be opened.
FILE* OpenBesideTool(const char* name, const char* mode);
bool ExistsBesideTool(const char* name);
// The whole file; nothing when it cannot be read.
std::optional<std::string> ReadBesideTool(const char* name);

}  // namespace fbinst
