#pragma once
#include <string>

namespace e2e {

// Where a test keeps what a developer looks at afterwards (screenshots):
// fileName in the folder that E2E_ARTIFACTS names, which is created when
// missing. Throws when the variable is not set.
std::string ArtifactPath(const std::string& fileName);

}  // namespace e2e
