#pragma once
#include <windows.h>

#include "dialog_template.h"

// A dialog laid out in the pixels of its design, whatever the screen's dots
// per inch: the template's font at 96 dpi, and every control, and the client
// area, where that font's dialog base units put them at 96 dpi. The dialog
// manager lays a dialog out in the font at the screen's dpi instead: a skin
// whose pictures are drawn 1:1 fits it at 96 dpi only.
class CDesignLayout {
 public:
  CDesignLayout() = default;
  CDesignLayout(const CDesignLayout&) = delete;
  CDesignLayout& operator=(const CDesignLayout&) = delete;
  // The font goes once the dialog's controls are gone.
  ~CDesignLayout() { Release(); }

  // Gives the controls of the dialog, just created from the template, the
  // design's font and rectangles, and the dialog the design's client size,
  // centred again where the template asks for it. Nothing happens at 96 dpi
  // or when the template names no font.
  void Apply(HWND dialog, const CDialogTemplate& dialogTemplate);
  bool IsApplied() const { return m_hFont != nullptr; }
  // A rectangle of the template in design pixels.
  RECT ToPixels(const RECT& dialogUnits) const;
  void Release();

 private:
  void PlaceControls(HWND dialog, const CDialogTemplate& dialogTemplate, int dpi) const;
  void SizeDialog(HWND dialog, SIZE clientSize) const;

  HFONT m_hFont = nullptr;
  SIZE m_baseUnits = {};  // pixels for 4 horizontal and 8 vertical dialog units
};
