#pragma once
// Numbers of the program's resources and of the controls in its dialogs.
// Shared by the resource script and the code; plain macros, so that the
// resource compiler reads this file too.

// Dialogs. The main dialog's dialog-init block has the id of its template.
#define IDD_ABOUTBOX 100
#define IDD_MAIN 102
#define IDD_CONFIRM_MAKE 149

// Controls that the code never addresses.
#define IDC_STATIC (-1)

// Controls of the main dialog.
#define IDC_BROWSER 1000
// The class id of control 1000, the web browser control.
#define WEB_BROWSER_CLASS "{8856F961-340A-11D0-A96B-00C04FD705A2}"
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

// The application icon (icon group): the window's icon and the About box's
// picture.
#define IDI_APP 128

// The busy animation, of the resource type "GIF".
#define IDR_BUSY_GIF 145

// The window background and the faces of the bitmap buttons, a normal and a
// pressed face each.
#define IDB_BACKGROUND 173
#define IDB_RESTORE_NORMAL 192
#define IDB_RESTORE_PRESSED 193
#define IDB_START_NORMAL 195
#define IDB_START_PRESSED 196
#define IDB_REFRESH_NORMAL 197
#define IDB_REFRESH_PRESSED 198
#define IDB_EXIT_NORMAL 199
#define IDB_EXIT_PRESSED 200
#define IDB_CLOSE_NORMAL 201
#define IDB_CLOSE_PRESSED 202
#define IDB_MINIMIZE_NORMAL 203
#define IDB_MINIMIZE_PRESSED 204

// Payloads, of the resource type "EXE".
#define IDR_FBINST_EXE 133
#define IDR_BOOT_ARCHIVE 134

// The About item of the window menu.
#define ID_SYSMENU_ABOUT 16
