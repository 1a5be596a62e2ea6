#include "design_layout.h"

namespace {

constexpr int kDesignDpi = 96;
constexpr int kPointsPerInch = 72;

// The check mark of a radio button or check box is drawn at the screen's
// dpi, 13 pixels wide at 96 dpi; the text beside it is in the design's font.
constexpr int kDesignCheckMarkWidth = 13;

int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

HFONT CreateDesignFont(const TemplateFont& font) {
  LOGFONTW description = {};
  description.lfHeight = -MulDiv(font.pointSize, kDesignDpi, kPointsPerInch);
  description.lfWeight = font.weight;
  description.lfItalic = font.italic;
  description.lfCharSet = font.charset;
  lstrcpynW(description.lfFaceName, font.typeface.c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&description);
}

// The dialog base units of a font, as the dialog manager measures them: the
// average width of the Latin letters, rounded half up, and the font's height.
SIZE BaseUnitsOf(HFONT font) {
  static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ displaced = SelectObject(screen, font);
  TEXTMETRICW metrics = {};
  SIZE letters = {};
  GetTextMetricsW(screen, &metrics);
  GetTextExtentPoint32W(screen, kLetters, 52, &letters);
  SelectObject(screen, displaced);
  ReleaseDC(nullptr, screen);
  return {(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

bool HasCheckMark(HWND control) {
  wchar_t className[16] = {};
  GetClassNameW(control, className, 16);
  if (lstrcmpiW(className, L"Button") != 0) return false;
  switch (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return true;
    default:
      return false;
  }
}

}  // namespace

// At the design's own dpi the dialog manager has laid the dialog out so.
void CDesignLayout::Apply(HWND dialog, const CDialogTemplate& dialogTemplate) {
  Release();
  const int dpi = ScreenDpi();
  if (dpi == kDesignDpi || dialogTemplate.Font().typeface.empty()) return;
  m_hFont = CreateDesignFont(dialogTemplate.Font());
  if (!m_hFont) return;
  m_baseUnits = BaseUnitsOf(m_hFont);
  PlaceControls(dialog, dialogTemplate, dpi);
  const SIZE size = dialogTemplate.SizeDialogUnits();
  const RECT client = ToPixels({0, 0, size.cx, size.cy});
  SizeDialog(dialog, {client.right, client.bottom});
}

// Position and size each, as the dialog manager converts a control's.
RECT CDesignLayout::ToPixels(const RECT& dialogUnits) const {
  const int left = MulDiv(dialogUnits.left, m_baseUnits.cx, 4);
  const int top = MulDiv(dialogUnits.top, m_baseUnits.cy, 8);
  return {left, top, left + MulDiv(dialogUnits.right - dialogUnits.left, m_baseUnits.cx, 4),
          top + MulDiv(dialogUnits.bottom - dialogUnits.top, m_baseUnits.cy, 8)};
}

void CDesignLayout::Release() {
  if (m_hFont) DeleteObject(m_hFont);
  m_hFont = nullptr;
}

// The dialog manager creates the controls in template order, each after the
// one before it among the dialog's children. A mark that grows with the
// screen's dpi widens its control to the right, so that the text keeps its
// whole width, and makes it as much higher about its middle, where the mark
// and the text stay, so that the mark is not cut.
void CDesignLayout::PlaceControls(HWND dialog, const CDialogTemplate& dialogTemplate, int dpi) const {
  const int markGrowth = MulDiv(kDesignCheckMarkWidth, dpi, kDesignDpi) - kDesignCheckMarkWidth;
  HWND control = GetWindow(dialog, GW_CHILD);
  for (const TemplateControl& item : dialogTemplate.Controls()) {
    if (!control) return;
    if (GetDlgCtrlID(control) == item.id) {
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
      RECT rect = ToPixels(item.rectDialogUnits);
      if (HasCheckMark(control)) {
        rect.right += markGrowth;
        rect.top -= markGrowth / 2;
        rect.bottom += markGrowth - markGrowth / 2;
      }
      SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    control = GetWindow(control, GW_HWNDNEXT);
  }
}

// Centred in the work area of its monitor, as DS_CENTER places a dialog.
void CDesignLayout::SizeDialog(HWND dialog, SIZE clientSize) const {
  RECT frame = {0, 0, clientSize.cx, clientSize.cy};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT placed = {};
  GetWindowRect(dialog, &placed);
  POINT position = {placed.left, placed.top};
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  if ((GetWindowLongW(dialog, GWL_STYLE) & DS_CENTER) &&
      GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    position = {work.left + (work.right - work.left - width) / 2,
                work.top + (work.bottom - work.top - height) / 2};
  }
  SetWindowPos(dialog, nullptr, position.x, position.y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}
