#pragma once
// Ids of the dialog the framework tests run.
#define IDD_FRAME_TEST 900
#define IDC_TEST_BUTTON 10
#define IDC_TEST_COMBO 11
#define IDC_TEST_HOSTED 12
#define IDC_TEST_STATIC 13
#define IDC_TEST_BITMAP_BUTTON 14
#define IDB_TEST_NORMAL 950
#define IDB_TEST_PRESSED 951
