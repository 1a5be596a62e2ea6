// Whether a program of a given file name runs anywhere in this Wine
// session: the tests' way to see that a tool or a script has ended.
#pragma once

// EXE_NAME is the file name only ("fbinst.exe"), compared without case.
bool ProcessRuns(const char* exeName);
