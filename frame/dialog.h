#pragma once
#include <windows.h>

#include <vector>

#include "dc.h"
#include "design_layout.h"
#include "dialog_template.h"
#include "message_map.h"
#include "wnd.h"

class CDialogEx;
class CHostedControl;

// Handed to DoDataExchange; binds member objects to the dialog's controls.
class CDataExchange {
 public:
  explicit CDataExchange(CDialogEx& dialog) : m_dialog(dialog) {}
  CDialogEx& m_dialog;
};

void DDX_Control(CDataExchange* pDX, int controlId, CWnd& control);

// A modal dialog created from a numbered template of the executable. Its
// message map binds messages and control notifications to handlers; what it
// does not handle gets the platform's default dialog handling.
class CDialogEx : public CWnd {
 public:
  explicit CDialogEx(UINT templateId, CWnd* parent = nullptr)
      : m_templateId(templateId), m_pParentWnd(parent) {}

  // Creates the dialog (owned by the parent, else by the application's main
  // window), runs it until EndDialog and returns the end code; -1 when it
  // could not be created.
  INT_PTR DoModal();
  void EndDialog(int result) const { ::EndDialog(m_hWnd, result); }

  // The ActiveX controls taken out of the template, for hosting.
  const HostedControlSite* FindHostedControl(int controlId) const;
  // Called by the data exchange: the member now stands for its control and
  // gets the notifications the dialog passes back to controls.
  void BindControl(CWnd& control) { m_boundControls.push_back(&control); }
  // Called by the data exchange: the member hosts its control until the
  // dialog's window is destroyed.
  void BindHostedControl(CHostedControl& control) { m_hostedControls.push_back(&control); }
  // A rectangle of the template in the dialog's client pixels.
  RECT DialogUnitsToPixels(const RECT& dialogUnits) const;

 protected:
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange*) {}
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // Called by a constructor: the dialog is laid out in the pixels of its
  // design at every dpi (design_layout.h), for a skin drawn 1:1.
  void LayOutInDesignPixels() { m_bDesignPixels = true; }
  // Inside a handler: leave the message to the platform's default handling.
  void Default() { m_defaultRequested = true; }
  // The platform's colours for a control: sets them in the control's
  // device context and returns the brush of its background.
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) const {
    return reinterpret_cast<HBRUSH>(DefWindowProcW(m_hWnd, WM_CTLCOLORMSGBOX + nCtlColor,
                                                   reinterpret_cast<WPARAM>(pDC->GetSafeHdc()),
                                                   reinterpret_cast<LPARAM>(pWnd->m_hWnd)));
  }

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool PassToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void UnbindHostedControls();

  UINT m_templateId;
  CWnd* m_pParentWnd;
  CDialogTemplate m_template;
  bool m_bDesignPixels = false;
  CDesignLayout m_designLayout;
  std::vector<CWnd*> m_boundControls;
  std::vector<CHostedControl*> m_hostedControls;
  bool m_defaultRequested = false;
};
