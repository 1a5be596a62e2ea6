// A small dialog program for the driver's self-test: it shows in its status
// line what each control told it, so that a test sees the driver's effect.

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "sample_ids.h"

namespace {

// An unset variable gives null, from which no std::string may be built, so it becomes an empty
// text.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string ItemText(HWND dialog, int id) {
  // Longer texts are cut to fit these 256 bytes.
  char text[256] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void ShowStatus(HWND dialog, const std::string& text) {
  SetDlgItemTextA(dialog, IDC_STATUS, text.c_str());
}

// Reads the selected list entry, not the control's own text: during CBN_SELCHANGE the edit field
// still shows the previous one.
std::string SelectedTarget(HWND dialog) {
  const LRESULT index = SendDlgItemMessageA(dialog, IDC_TARGETS, CB_GETCURSEL, 0, 0);
  char text[256] = {};
  // CB_GETLBTEXT takes no length, so the buffer must hold the longest entry that Initialise adds.
  SendDlgItemMessageA(dialog, IDC_TARGETS, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

void Initialise(HWND dialog) {
  // Added out of order, so that the list shows whether the combo box sorts.
  for (const char* target : {"I:(本地磁盘)", "H:(USB可移动存储设备)", "(hd1)"})
    SendDlgItemMessageA(dialog, IDC_TARGETS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(target));
  SetDlgItemTextA(dialog, IDC_TARGETS, "请选择U盘");
  // The ids from HDD to ZIP are treated as one range, so they must stay consecutive and hold
  // nothing but this radio group.
  CheckRadioButton(dialog, IDC_MODE_HDD, IDC_MODE_ZIP, IDC_MODE_HDD);
  // FALSE gives the dialog a copy of the window menu that it may change.
  const HMENU menu = GetSystemMenu(dialog, FALSE);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, IDM_ABOUT, "关于样例(&A)...");
  // The name is relative, so the marker lands in the working directory. The temporary stream
  // closes at the end of the statement, and the text is then complete.
  std::ofstream(SAMPLE_MARKER_FILE)
      << Variable(SAMPLE_NOTE_VARIABLE) << '|' << Variable(SAMPLE_INHERITED_VARIABLE);
}

void OnCommand(HWND dialog, int id, int notification) {
  switch (id) {
    case IDOK:
    case IDCANCEL:
    case IDC_EXIT:
      // The id becomes the result of DialogBoxParamA and so the exit code, for example 206 for
      // IDC_EXIT.
      EndDialog(dialog, id);
      break;
    case IDC_TARGETS:
      // The combo box also notifies of focus, opening and closing; only a changed selection may
      // touch the status line.
      if (notification == CBN_SELCHANGE) ShowStatus(dialog, "选中: " + SelectedTarget(dialog));
      break;
    case IDC_PORTABLE:
      ShowStatus(dialog, IsDlgButtonChecked(dialog, id) ? "移动硬盘: 勾选" : "移动硬盘: 未勾选");
      break;
    case IDC_MODE_HDD:
    case IDC_MODE_ZIP:
      // The text comes from the button that is checked now, not from the id that was clicked.
      ShowStatus(dialog, "模式: " + ItemText(dialog, IsDlgButtonChecked(dialog, IDC_MODE_HDD)
                                                         ? IDC_MODE_HDD
                                                         : IDC_MODE_ZIP));
      break;
    case IDC_START:
      ShowStatus(dialog, "开始制作: 按下");
      break;
    case IDC_ASK: {
      // Blocks in a message loop of its own until the box is answered, so the status changes only
      // afterwards.
      const int answer = MessageBoxA(dialog, "要继续吗？", "样例提示", MB_OKCANCEL | MB_ICONQUESTION);
      ShowStatus(dialog, "提示框: " + std::to_string(answer));
      break;
    }
  }
}

// Fills the whole button with one plain colour, so a screenshot can compare the pixel at its
// centre exactly.
void DrawStartButton(const DRAWITEMSTRUCT& item) {
  const HBRUSH face = CreateSolidBrush(SAMPLE_START_FACE);
  FillRect(item.hDC, &item.rcItem, face);
  DeleteObject(face);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wParam itself, so they are masked off; IDM_ABOUT is 0x10
      // and survives the mask. FALSE leaves all other commands, SC_CLOSE among them, to the
      // default handling.
      if ((wParam & 0xFFF0) != IDM_ABOUT) return FALSE;
      ShowStatus(dialog, "系统命令: " + std::to_string(wParam));
      return TRUE;
    case WM_DRAWITEM:
      DrawStartButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_CLOSE:
      // Deleted before EndDialog, so the marker is gone before the process can end.
      DeleteFileA(SAMPLE_MARKER_FILE);
      EndDialog(dialog, SAMPLE_CLOSED_BY_REQUEST);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const std::string exitCode = Variable(SAMPLE_EXIT_VARIABLE);
  // Ends before any window exists: "7" gives exit code 7.
  if (!exitCode.empty()) return std::atoi(exitCode.c_str());
  return static_cast<int>(
      DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_SAMPLE), nullptr, DialogProc, 0));
}
