/*
 * QueryInterface hands a control the matching base of one object, which is client site, in-place
 * site and frame at once. These bases share a single reference count. Window and rectangle are
 * fixed at construction, so GetWindow and GetWindowContext give the same answers at each call.
 */
#include "browser_site.h"

STDMETHODIMP CBrowserSite::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  // Several bases bring an IUnknown of their own; COM identity requires the same pointer for it
  // every time, so one base is fixed here.
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
    *object = static_cast<IOleInPlaceFrame*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CBrowserSite::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

STDMETHODIMP_(ULONG) CBrowserSite::Release() {
  // The count is kept in a local because m_references is gone after the delete.
  const LONG left = InterlockedDecrement(&m_references);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CBrowserSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

// The dialog is no document container: there are no other objects to list.
STDMETHODIMP CBrowserSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CBrowserSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = m_hWindow;
  return S_OK;
}

// The frame is this site too; there is no document window between them.
STDMETHODIMP CBrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                            RECT* position, RECT* clip,
                                            OLEINPLACEFRAMEINFO* frameInfo) {
  if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
  *frame = static_cast<IOleInPlaceFrame*>(this);
  // The caller releases the frame it receives, so that pointer needs its own reference.
  AddRef();
  *document = nullptr;
  *position = m_rect;
  *clip = m_rect;
  frameInfo->fMDIApp = FALSE;
  frameInfo->hwndFrame = m_hWindow;
  frameInfo->haccel = nullptr;
  frameInfo->cAccelEntries = 0;
  return S_OK;
}
