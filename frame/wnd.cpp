#include "wnd.h"

namespace {
// The window property that leads from a subclassed window to its object.
const wchar_t kObjectProperty[] = L"frame.CWnd";
}  // namespace

CWnd::~CWnd() {
  if (m_pfnSuper) Unsubclass();
}

// The window keeps its character set: a Unicode window is subclassed with
// the wide calls and an ANSI one with the narrow calls, so that no message
// text is converted on the way through.
void CWnd::Subclass(HWND hwnd) {
  m_hWnd = hwnd;
  if (!hwnd) return;
  SetPropW(hwnd, kObjectProperty, this);
  const LONG_PTR proc = reinterpret_cast<LONG_PTR>(&CWnd::SubclassProc);
  m_pfnSuper = reinterpret_cast<WNDPROC>(IsWindowUnicode(hwnd)
                                             ? SetWindowLongPtrW(hwnd, GWLP_WNDPROC, proc)
                                             : SetWindowLongPtrA(hwnd, GWLP_WNDPROC, proc));
}

LRESULT CALLBACK CWnd::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = static_cast<CWnd*>(GetPropW(hwnd, kObjectProperty));
  LRESULT result = 0;
  if (!wnd->OnMessage(message, wParam, lParam, result)) result = wnd->CallSuper(message, wParam, lParam);
  if (message == WM_NCDESTROY) wnd->Unsubclass();
  return result;
}

LRESULT CWnd::CallSuper(UINT message, WPARAM wParam, LPARAM lParam) const {
  return IsWindowUnicode(m_hWnd) ? CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam)
                                 : CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
}

void CWnd::Unsubclass() {
  const LONG_PTR proc = reinterpret_cast<LONG_PTR>(m_pfnSuper);
  if (IsWindowUnicode(m_hWnd))
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, proc);
  else
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, proc);
  RemovePropW(m_hWnd, kObjectProperty);
  m_pfnSuper = nullptr;
  m_hWnd = nullptr;
}

std::string CComboBox::GetLBText(int index) const {
  const LRESULT length = ::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return std::string();
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = ::SendMessageW(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
  return NarrowFrom(text);
}
