#pragma once

// Loads ahead, on a thread of its own, what the main dialog's
// initialisation needs first and takes long to load under Wine: the system
// DLLs that the program binds late (frame/system_dlls.h) with the server of
// the web browser control, which needs them too, and then the skin's
// pictures. The main thread meanwhile creates the dialog; what is not
// loaded by the time it is needed is loaded then, as without this.
void StartPreloading();
