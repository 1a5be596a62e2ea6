/*
 * Holds up to four bitmaps for a button and, when a WM_DRAWITEM is passed back to it, copies the
 * one that fits the item's state.
 */
#include "bitmap_button.h"

#include "program_bitmaps.h"

BOOL CBitmapButton::LoadBitmaps(UINT normalId, UINT selectedId, UINT focusId, UINT disabledId) {
  ReleaseBitmaps();
  const UINT ids[kFaceCount] = {normalId, selectedId, focusId, disabledId};
  for (int face = kNormal; face < kFaceCount; ++face)
    if (ids[face]) m_bitmaps[face] = LoadProgramBitmap(ids[face]);
  // Only the normal face decides the result; another face that fails to load stays null and
  // FaceFor passes over it.
  return m_bitmaps[kNormal] != nullptr;
}

HBITMAP CBitmapButton::FaceFor(UINT itemState) const {
  // The order settles combined states, and a missing face falls through to the next test: a
  // pressed, focused button without a pressed bitmap shows the focus face.
  if ((itemState & ODS_SELECTED) && m_bitmaps[kSelected]) return m_bitmaps[kSelected];
  if ((itemState & ODS_FOCUS) && m_bitmaps[kFocus]) return m_bitmaps[kFocus];
  if ((itemState & ODS_DISABLED) && m_bitmaps[kDisabled]) return m_bitmaps[kDisabled];
  return m_bitmaps[kNormal];
}

void CBitmapButton::DrawItem(const DRAWITEMSTRUCT& item) const {
  const HBITMAP face = FaceFor(item.itemState);
  if (!face) return;
  const HDC memory = CreateCompatibleDC(item.hDC);
  if (!memory) return;
  const HGDIOBJ displaced = SelectObject(memory, face);
  const RECT& rect = item.rcItem;
  BitBlt(item.hDC, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0,
         0, SRCCOPY);
  // The face must leave the memory context, as DeleteObject fails on a bitmap still selected into
  // one.
  SelectObject(memory, displaced);
  DeleteDC(memory);
}

bool CBitmapButton::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message != WM_DRAWITEM) return false;
  DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  result = TRUE;
  return true;
}

void CBitmapButton::ReleaseBitmaps() {
  for (HBITMAP& bitmap : m_bitmaps) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
  }
}
