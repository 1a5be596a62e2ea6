#pragma once
// Job codes and the private messages that carry a job between the main
// window and its worker thread. The values are part of the window protocol.

constexpr int JOB_MAKE = 10;
constexpr int JOB_RESTORE = 20;

// Outcome of a job, carried as the second parameter of UM_JOB_DONE.
constexpr int JOB_SUCCEEDED = 0;
constexpr int JOB_FAILED = 1;

constexpr unsigned UM_RUN_JOB = 0x0401;         // thread message: job code, show state
constexpr unsigned UM_MAKE_CONFIRMED = 0x0450;  // posted by the confirmation dialog
constexpr unsigned UM_JOB_DONE = 0x0464;        // worker to main window: job code, outcome

// Which listing fills the target list.
constexpr int LIST_TOOL_DISKS = 0;
constexpr int LIST_DRIVE_LETTERS = 1;
