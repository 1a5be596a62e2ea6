/*
 * Supplies pictures whose Render draws nothing but either holds its caller up or notes the time.
 * Release only lowers a count and never deletes, so the test owns each object and must keep it
 * alive while others use it.
 */
#include "fake_picture.h"

#include "performance_clock.h"

HRESULT FakePicture::QueryInterface(REFIID iid, void** object) {
  if (iid != IID_IUnknown && iid != IID_IPicture) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IPicture*>(this);
  AddRef();
  return S_OK;
}

HRESULT FakePicture::get_Width(OLE_XSIZE_HIMETRIC* width) {
  *width = 2540;
  return S_OK;
}

HRESULT FakePicture::get_Height(OLE_YSIZE_HIMETRIC* height) {
  *height = 2540;
  return S_OK;
}

// Both events are manual-reset, so once the test lets a render finish, later ones pass straight
// through.
HeldUpPicture::HeldUpPicture()
    : m_hRenderBegun(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_hLetRenderFinish(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

HeldUpPicture::~HeldUpPicture() {
  CloseHandle(m_hRenderBegun);
  CloseHandle(m_hLetRenderFinish);
}

HRESULT HeldUpPicture::Render(HDC, LONG, LONG, LONG, LONG, OLE_XPOS_HIMETRIC, OLE_YPOS_HIMETRIC,
                              OLE_XSIZE_HIMETRIC, OLE_YSIZE_HIMETRIC, LPCRECT) {
  ++m_nRenderCalls;
  SetEvent(m_hRenderBegun);
  // Waits without limit, so the drawing thread stays here until LetRenderFinish is called.
  WaitForSingleObject(m_hLetRenderFinish, INFINITE);
  m_bRenderFinished = true;
  return S_OK;
}

std::vector<double> TimedPicture::RenderTimes() const {
  return std::vector<double>(m_times.begin(), m_times.begin() + m_nNoted);
}

HRESULT TimedPicture::Render(HDC, LONG, LONG, LONG, LONG, OLE_XPOS_HIMETRIC, OLE_YPOS_HIMETRIC,
                             OLE_XSIZE_HIMETRIC, OLE_YSIZE_HIMETRIC, LPCRECT) {
  const std::size_t noted = m_nNoted;
  // Renders after the 64th are not noted.
  if (noted < m_times.size()) {
    m_times[noted] = NowMs();
    // Raised after the time is stored, so a reader on another thread copies only finished entries.
    m_nNoted = noted + 1;
  }
  return S_OK;
}
