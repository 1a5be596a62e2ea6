#pragma once
#include "dialog_template.h"
#include "wnd.h"

class CDialogEx;

// A member object for an ActiveX control of a dialog template. The dialog
// takes such controls out of its template before it is created; binding
// hands the member the control's site, where the control is hosted, and
// the dialog unbinds it when its window is destroyed, before its children.
class CHostedControl {
 public:
  virtual ~CHostedControl() = default;
  virtual void Bind(CDialogEx& dialog, const HostedControlSite& site) {
    m_pParent = &dialog;
    m_pSite = &site;
  }
  virtual void Unbind() {
    m_pParent = nullptr;
    m_pSite = nullptr;
  }

 protected:
  CDialogEx* m_pParent = nullptr;
  const HostedControlSite* m_pSite = nullptr;
};

class CDataExchange;
// Binds the member to the hosted control of that id; nothing happens when
// the template has no such control.
void DDX_Control(CDataExchange* pDX, int controlId, CHostedControl& control);
