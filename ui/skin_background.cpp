/*
 * Load fills the memory device context once; if a step fails, the next call resumes with the
 * bitmap already loaded.
 */
#include "skin_background.h"

#include "frame/program_bitmaps.h"

CSkinBackground::~CSkinBackground() {
  if (m_hMemoryDC) {
    // GDI does not delete a bitmap while it is selected.
    SelectObject(m_hMemoryDC, m_hDisplaced);
    DeleteDC(m_hMemoryDC);
  }
  if (m_hBitmap) DeleteObject(m_hBitmap);
}

bool CSkinBackground::Load(UINT bitmapId, HDC compatibleWith) {
  if (m_hMemoryDC) return true;
  if (!m_hBitmap) m_hBitmap = LoadProgramBitmap(bitmapId);
  BITMAP info = {};
  if (!m_hBitmap || !GetObject(m_hBitmap, sizeof info, &info)) return false;
  m_hMemoryDC = CreateCompatibleDC(compatibleWith);
  if (!m_hMemoryDC) return false;
  m_hDisplaced = SelectObject(m_hMemoryDC, m_hBitmap);
  m_size = {info.bmWidth, info.bmHeight};
  return true;
}
