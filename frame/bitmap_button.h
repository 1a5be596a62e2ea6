#pragma once
#include <windows.h>

#include "wnd.h"

// An owner-drawn button whose faces are bitmaps of the program: normal,
// pressed (selected), focused and disabled, each optional but the first.
// The button owns its bitmaps.
class CBitmapButton : public CButton {
 public:
  CBitmapButton() = default;
  ~CBitmapButton() override { ReleaseBitmaps(); }

  // Releases the faces held and loads the given ones (0: none). False when
  // the normal face cannot be loaded.
  BOOL LoadBitmaps(UINT normalId, UINT selectedId = 0, UINT focusId = 0, UINT disabledId = 0);

  // Copies the face for the item's state to its rectangle, from the face's
  // top-left corner; nothing when no face fits.
  void DrawItem(const DRAWITEMSTRUCT& item) const;

 protected:
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  enum Face { kNormal, kSelected, kFocus, kDisabled, kFaceCount };
  void ReleaseBitmaps();
  HBITMAP FaceFor(UINT itemState) const;

  HBITMAP m_bitmaps[kFaceCount] = {};
};
