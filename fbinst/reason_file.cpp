/*
 * Appends lines to a file beside the tool, in binary mode so that CR LF stays as written, and
 * tests whether it exists.
 */
#include "reason_file.h"

#include <cstdio>

#include "beside_tool.h"
#include "core/workspace_files.h"

namespace fbinst {

void AppendReason(const std::string& reason) {
  if (FILE* file = OpenBesideTool(kToolReasonFileName, "ab")) {
    std::fprintf(file, "%s\r\n", reason.c_str());
    std::fclose(file);
  }
}

bool ReasonFileExists() { return ExistsBesideTool(kToolReasonFileName); }

}  // namespace fbinst
