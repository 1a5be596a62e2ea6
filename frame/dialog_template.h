#pragma once
#include <windows.h>

#include <string>
#include <vector>

// A control of a dialog template whose class is a class id text such as
// "{8856F961-...}": an ActiveX control that a plain Win32 dialog cannot
// create. The framework takes it out of the template and keeps what it
// needs to host the control there later.
struct HostedControlSite {
  int id = 0;
  std::wstring classIdText;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rectDialogUnits = {};
  std::vector<BYTE> initialState;  // from the dialog-init block, if any
};

// The font a template names (DS_SETFONT), in points.
struct TemplateFont {
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::wstring typeface;
};

// A control the dialog manager creates from the template, in template order.
struct TemplateControl {
  int id = 0;
  RECT rectDialogUnits = {};
};

// A dialog template (DIALOGEX) as loaded from the resources, with its
// hosted controls taken out.
class CDialogTemplate {
 public:
  // False when the executable has no such template.
  bool Load(WORD templateId);

  const DLGTEMPLATE* Template() const {
    return reinterpret_cast<const DLGTEMPLATE*>(m_bytes.data());
  }
  const std::vector<HostedControlSite>& HostedControls() const { return m_hosted; }
  // The controls left in the template, in the order they are created.
  const std::vector<TemplateControl>& Controls() const { return m_controls; }
  // Empty typeface: the template names no font.
  const TemplateFont& Font() const { return m_font; }
  SIZE SizeDialogUnits() const { return m_size; }

 private:
  void TakeOutHostedControls();
  void ReadDialogInit(WORD templateId);

  std::vector<BYTE> m_bytes;
  std::vector<HostedControlSite> m_hosted;
  std::vector<TemplateControl> m_controls;
  TemplateFont m_font;
  SIZE m_size = {};
};
