// The sample dialog that the driver's self-test works: its ids, shared by
// its resource script, its code and the tests.
#pragma once

#define IDD_SAMPLE 100

#define IDC_TARGETS 200   // drop-down combo box, sorted
#define IDC_PORTABLE 201  // check box
#define IDC_MODE_HDD 202  // radio pair
#define IDC_MODE_ZIP 203
#define IDC_START 204     // owner-drawn button
#define IDC_ASK 205       // opens a message box
#define IDC_EXIT 206      // ends the dialog with its id
#define IDC_STATUS 207    // tells what the dialog received

#define IDM_ABOUT 16  // window menu item

// The exit code after a close request (WM_CLOSE), which also deletes the
// marker file that the sample writes into its working directory at start.
#define SAMPLE_CLOSED_BY_REQUEST 100
#define SAMPLE_MARKER_FILE "sample.marker"
// The marker holds E2E_SAMPLE_NOTE "|" E2E_SAMPLE_INHERITED.
#define SAMPLE_NOTE_VARIABLE "E2E_SAMPLE_NOTE"
#define SAMPLE_INHERITED_VARIABLE "E2E_SAMPLE_INHERITED"
// When set, the sample ends with this code before it opens a window.
#define SAMPLE_EXIT_VARIABLE "E2E_SAMPLE_EXIT_CODE"

// The face of the owner-drawn button.
#define SAMPLE_START_FACE RGB(200, 40, 40)
