#pragma once
#include <string>

// The reason file: on every failure the tool appends its one-line reason,
// ending CR LF, to fbinst.err beside its own executable (in the program's
// temp directory, where the program writes the tool). The program reads it
// after a failed job and deletes it; the tool never does, so a reason from a
// script's earlier command survives the later ones.
namespace fbinst {

void AppendReason(const std::string& reason);

}  // namespace fbinst
