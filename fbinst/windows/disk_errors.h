#pragma once
#include <windows.h>

#include <string>

#include "fbinst/status.h"

// The Windows errors of opening and transferring, as the tool's outcomes.
// device is the name the user gave ("(hd1)", "K:").
namespace fbinst {

Status OpenFailure(DWORD error, const std::string& device);
// step says what failed, for instance "写入 (hd1) 的第 2048 扇区".
Status TransferFailure(DWORD error, const std::string& device, const std::string& step);

}  // namespace fbinst
