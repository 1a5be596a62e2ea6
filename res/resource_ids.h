#pragma once
// Numbers of the program's resources and of the controls in its dialogs.
// Shared by the resource script and the code; plain macros, so that the
// resource compiler reads this file too.

// Dialogs.
#define IDD_ABOUTBOX 100
#define IDD_MAIN 102
#define IDD_CONFIRM_MAKE 149

// Controls of the main dialog.
#define IDC_BROWSER 1000
#define IDC_REFRESH 1003
#define IDC_RADIO_HDD 1004
#define IDC_RADIO_ZIP 1005
#define IDC_START 1007
#define IDC_RESTORE 1008
#define IDC_ANIMATION 1009
#define IDC_TARGET_LIST 1016
#define IDC_PORTABLE_DISK 1017
#define IDC_EXIT 1019
#define IDC_SKIN_MINIMIZE 1027
#define IDC_SKIN_CLOSE 1028
#define IDC_STATUS 1031

// Strings.
#define IDS_ABOUTBOX 101
#define IDS_MAKE_HDD_TEMPLATE 103
#define IDS_MAKE_ZIP_TEMPLATE 104
#define IDS_RESTORE_TEMPLATE 105

// Payloads, of the resource type "EXE".
#define IDR_FBINST_EXE 133
#define IDR_BOOT_ARCHIVE 134

// The About item of the window menu.
#define ID_SYSMENU_ABOUT 16
