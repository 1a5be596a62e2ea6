#pragma once
// Ids of the dialog the framework tests run.
#define IDD_FRAME_TEST 900
#define IDC_TEST_BUTTON 10
#define IDC_TEST_COMBO 11
#define IDC_TEST_HOSTED 12
#define IDC_TEST_STATIC 13
