#pragma once
// A dialog whose hosted control's class is not registered, beside the main
// dialog's template.
#define IDD_UNREGISTERED_CONTROL 910
#define IDC_UNREGISTERED_CONTROL 1000
