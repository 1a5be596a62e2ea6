#pragma once
#include <windows.h>
#include <ole2.h>
#include <wrl/client.h>

#include <string>

#include "frame/hosted_control.h"

class CBrowserSite;

// The browser panel, control 1000 of the main dialog: the web browser
// control hosted in place in the rectangle of its template entry, with the
// state its dialog-init entry saved. When the control cannot be created the
// panel stays blank and navigating does nothing.
class CExplorer1 : public CHostedControl {
 public:
  CExplorer1() = default;
  CExplorer1(const CExplorer1&) = delete;
  CExplorer1& operator=(const CExplorer1&) = delete;
  ~CExplorer1() override { Unbind(); }

  void Bind(CDialogEx& dialog, const HostedControlSite& site) override;
  void Unbind() override;

  // Asks the control to show an address or a local file path, given in the
  // system code page (936); it loads on its own, nothing is waited for.
  void Navigate(const std::string& address);

 protected:
  // The control's automation interface; empty when none is hosted.
  Microsoft::WRL::ComPtr<IDispatch> m_pControl;

 private:
  bool CreateControl(const HostedControlSite& site);

  bool m_bOleStarted = false;
  CBrowserSite* m_pBrowserSite = nullptr;
  Microsoft::WRL::ComPtr<IOleObject> m_pOleObject;
};
