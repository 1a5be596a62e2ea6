/*
 * Builds a class's OnMessage override from macros: BEGIN_MESSAGE_MAP opens a static table, the ON_
 * macros add entries, and END_MESSAGE_MAP closes it and passes it to DispatchThroughMap. Each
 * entry's lambda unpacks wParam and lParam into the arguments its handler method expects and
 * supplies the message's result. OnMessage returns true when an entry took the message; on false,
 * result is left untouched.
 */
#pragma once
#include <windows.h>
#include <windowsx.h>

#include "dc.h"
#include "wnd.h"

// Message maps: a table per window class that binds window messages and
// control notifications to handler methods. The first entry that matches a
// message handles it, in the order the class declares them.
//
//   class CMyDlg : public CDialogEx { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg)
//     ON_BN_CLICKED(IDC_START, OnBnClickedStart)
//   END_MESSAGE_MAP()

template <class Dialog>
struct MessageMapEntry {
  UINT message;
  UINT notifyCode;  // for WM_COMMAND entries
  int controlId;    // for WM_COMMAND entries
  // A plain function pointer, so the lambdas capture nothing and get the dialog as an argument.
  // Null marks the end of the table.
  LRESULT (*handler)(Dialog& dialog, WPARAM wParam, LPARAM lParam);
};

template <class Dialog>
bool DispatchThroughMap(Dialog& dialog, const MessageMapEntry<Dialog>* entry, UINT message,
                        WPARAM wParam, LPARAM lParam, LRESULT& result) {
  for (; entry->handler; ++entry) {
    if (entry->message != message) continue;
    // A click on button 1001 arrives with wParam 0x000003E9: the high word 0 is BN_CLICKED, the
    // low word 1001 the control. Other messages are matched by number alone.
    if (message == WM_COMMAND &&
        (HIWORD(wParam) != entry->notifyCode || LOWORD(wParam) != entry->controlId))
      continue;
    result = entry->handler(dialog, wParam, lParam);
    return true;
  }
  return false;
}

#define DECLARE_MESSAGE_MAP() \
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

// The lambdas are written inside a member function, so handlers may be private. ThisClass gives
// the entry macros the class name without having it passed to each of them.
#define BEGIN_MESSAGE_MAP(theClass)                                                     \
  bool theClass::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) { \
    using ThisClass = theClass;                                                         \
    static const MessageMapEntry<ThisClass> entries[] = {
// Each entry macro ends with its own comma, so the terminator can follow directly, even in a map
// without entries.
#define END_MESSAGE_MAP()                                                       \
      {0, 0, 0, nullptr}};                                                      \
    return DispatchThroughMap(*this, entries, message, wParam, lParam, result); \
  }

// Not for WM_COMMAND: the zeros for code and id would match only control 0 with notification 0.
#define ON_MESSAGE(message, handler) \
  {message, 0, 0, [](ThisClass& self, WPARAM w, LPARAM l) -> LRESULT { return self.handler(w, l); }},

#define ON_COMMAND_NOTIFY(code, id, handler)                                    \
  {WM_COMMAND, code, id, [](ThisClass& self, WPARAM, LPARAM) -> LRESULT {       \
     self.handler();                                                            \
     return 0;                                                                  \
   }},
#define ON_BN_CLICKED(id, handler) ON_COMMAND_NOTIFY(BN_CLICKED, id, handler)
#define ON_CBN_SELCHANGE(id, handler) ON_COMMAND_NOTIFY(CBN_SELCHANGE, id, handler)

// The message counts as handled whatever the handler does, so OnSysCommand itself must pass on the
// commands it does not want.
#define ON_WM_SYSCOMMAND()                                                     \
  {WM_SYSCOMMAND, 0, 0, [](ThisClass& self, WPARAM w, LPARAM l) -> LRESULT {  \
     self.OnSysCommand(static_cast<UINT>(w), l);                               \
     return 0;                                                                 \
   }},
// OnPaint has to validate the window, as CPaintDC does through BeginPaint; otherwise Windows keeps
// sending WM_PAINT.
#define ON_WM_PAINT()                                                         \
  {WM_PAINT, 0, 0, [](ThisClass& self, WPARAM, LPARAM) -> LRESULT {           \
     self.OnPaint();                                                          \
     return 0;                                                                \
   }},
#define ON_WM_DESTROY()                                                       \
  {WM_DESTROY, 0, 0, [](ThisClass& self, WPARAM, LPARAM) -> LRESULT {         \
     self.OnDestroy();                                                        \
     return 0;                                                                \
   }},
#define ON_WM_QUERYDRAGICON()                                                         \
  {WM_QUERYDRAGICON, 0, 0, [](ThisClass& self, WPARAM, LPARAM) -> LRESULT {           \
     return reinterpret_cast<LRESULT>(self.OnQueryDragIcon());                        \
   }},
// Closing is left to OnClose: the entry itself destroys nothing.
#define ON_WM_CLOSE()                                                         \
  {WM_CLOSE, 0, 0, [](ThisClass& self, WPARAM, LPARAM) -> LRESULT {           \
     self.OnClose();                                                          \
     return 0;                                                                \
   }},
// The CDC lives only for this call, so the handler must not keep its address. Its result tells
// Windows whether the background was erased.
#define ON_WM_ERASEBKGND()                                                     \
  {WM_ERASEBKGND, 0, 0, [](ThisClass& self, WPARAM w, LPARAM) -> LRESULT {    \
     CDC dc(reinterpret_cast<HDC>(w));                                        \
     return self.OnEraseBkgnd(&dc);                                           \
   }},
// The macros keep the sign of screen coordinates, which are negative left of or above the primary
// monitor: a low word of 0xFF38 gives x = -200, where LOWORD would give 65336.
#define ON_WM_NCHITTEST()                                                     \
  {WM_NCHITTEST, 0, 0, [](ThisClass& self, WPARAM, LPARAM l) -> LRESULT {     \
     return self.OnNcHitTest(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});        \
   }},
// The colour requests of every kind of control (WM_CTLCOLORBTN,
// WM_CTLCOLORSTATIC...) reach one handler, with the kind (CTLCOLOR_BTN...).
#define ON_WM_CTLCOLOR_KIND(kind)                                                        \
  {WM_CTLCOLORMSGBOX + (kind), 0, 0, [](ThisClass& self, WPARAM w, LPARAM l) -> LRESULT { \
     CDC dc(reinterpret_cast<HDC>(w));                                                   \
     CWnd control;                                                                       \
     control.Attach(reinterpret_cast<HWND>(l));                                          \
     return reinterpret_cast<LRESULT>(self.OnCtlColor(&dc, &control, kind));             \
   }},
// Expands to seven entries, one for each kind. The kind is also the message's distance from
// WM_CTLCOLORMSGBOX (0x0132): CTLCOLOR_BTN is 3, which gives 0x0135, WM_CTLCOLORBTN.
#define ON_WM_CTLCOLOR()                                                      \
  ON_WM_CTLCOLOR_KIND(CTLCOLOR_MSGBOX) ON_WM_CTLCOLOR_KIND(CTLCOLOR_EDIT)     \
  ON_WM_CTLCOLOR_KIND(CTLCOLOR_LISTBOX) ON_WM_CTLCOLOR_KIND(CTLCOLOR_BTN)     \
  ON_WM_CTLCOLOR_KIND(CTLCOLOR_DLG) ON_WM_CTLCOLOR_KIND(CTLCOLOR_SCROLLBAR)   \
  ON_WM_CTLCOLOR_KIND(CTLCOLOR_STATIC)
