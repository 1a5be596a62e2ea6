#pragma once

// Loads, on a thread of its own, the system DLLs that the main dialog's
// initialisation needs first: those the program binds late
// (frame/system_dlls.h) and the server of the web browser control, which
// needs them too. Under Wine loading them takes about as long as creating
// the dialog, which the main thread does meanwhile; a DLL not loaded by
// the time it is needed is loaded then, as without this.
void StartPreloadingDlls();
