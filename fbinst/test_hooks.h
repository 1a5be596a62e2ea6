#pragma once
#include <string>
#include <vector>

// What the tests and the demonstration ask of the tool through its
// environment: FBINST_LOG names a file that gets one line per call (the
// arguments as the caller wrote them), FBINST_DELAY_MS makes each disk
// command and the listing take that much longer, as a slow disk would.
namespace fbinst {

void LogCall(const std::vector<std::string>& args);
void WaitAsASlowDiskWould();

}  // namespace fbinst
