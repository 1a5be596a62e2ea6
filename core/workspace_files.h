#pragma once
// Names of the files the program keeps in the temp directory. Each is
// appended directly to the temp directory, which ends with a backslash.

constexpr char kToolFileName[] = "fbinst.exe";
constexpr char kArchiveFileName[] = "vesk.fba";
constexpr char kMakeScriptFileName[] = "command.bat";
constexpr char kRestoreScriptFileName[] = "destro.bat";
constexpr char kListingFileName[] = "config.ini";
// Beside the tool: the tool appends the reason of each failure to it.
constexpr char kToolReasonFileName[] = "fbinst.err";

// Both payloads are resources of this type.
constexpr char kPayloadResourceType[] = "EXE";
