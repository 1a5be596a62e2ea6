/*
 * Binds the About box to its dialog template, IDD_ABOUTBOX.
 */
#include "about_dlg.h"

#include "res/resource_ids.h"

CAboutDlg::CAboutDlg() : CDialogEx(IDD_ABOUTBOX) {}
