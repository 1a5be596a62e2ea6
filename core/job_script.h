#pragma once
#include <optional>
#include <string>

// Composition of the job scripts from their templates. A template holds the
// placeholders "(hdx)" (the device token), "pathload" (the temp directory)
// and, for a make, "data.fba" (the archive path, temp directory + "vesk.fba").
// Every occurrence is replaced, case-sensitively, and inserted text is never
// scanned again.

// Both return nothing when the token is not a device token (device_token.h).
std::optional<std::string> ComposeMakeScript(const std::string& makeTemplate,
                                             const std::string& deviceToken,
                                             const std::string& tempDir);
std::optional<std::string> ComposeRestoreScript(const std::string& restoreTemplate,
                                                const std::string& deviceToken,
                                                const std::string& tempDir);
