#pragma once
#include <string>

// The reason file: on every failure the tool appends its one-line reason,
// ending CR LF, to fbinst.err beside its own executable (in the program's
// temp directory, where the program writes the tool). The program deletes
// it before each job and reads and deletes it after one; the tool never
// does, so a reason from a script's earlier command survives the later ones
// and tells them that the job has already failed.
namespace fbinst {

void AppendReason(const std::string& reason);
// True while the reason file is there: a step of this job failed before.
bool ReasonFileExists();

}  // namespace fbinst
