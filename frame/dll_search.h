#pragma once

// Keeps the DLLs that the process loads by name, and the DLLs that those
// load in turn, to the system directory: never beside the program or in
// the current directory, where a program started from a download folder may
// meet a DLL planted under a system DLL's name. The first call of the start.
void RestrictDllSearchToSystemDirectory();
