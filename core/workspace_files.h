#pragma once
// Names of the files the program keeps in the temp directory. Each is
// appended directly to the temp directory, which ends with a backslash.

constexpr char kToolFileName[] = "fbinst.exe";
constexpr char kArchiveFileName[] = "vesk.fba";
constexpr char kMakeScriptFileName[] = "command.bat";
constexpr char kRestoreScriptFileName[] = "destro.bat";
constexpr char kListingFileName[] = "config.ini";
// Beside the tool, which appends one line of reason (CR LF at its end) for
// every failure and never deletes the file: its first line is the root
// cause of a job.
constexpr char kToolReasonFileName[] = "fbinst.err";
// Beside the tool for the length of a job: what the user saw of the disk
// they chose (disk_expectation.h); the tool writes no other disk.
constexpr char kChosenDiskFileName[] = "fbinst.dsk";

// Both payloads are resources of this type.
constexpr char kPayloadResourceType[] = "EXE";
