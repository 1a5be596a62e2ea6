#include "explorer.h"

#include <ocidl.h>

#include "browser_site.h"
#include "frame/dialog.h"
#include "frame/system_dlls.h"

namespace {

// The control's Navigate method.
constexpr DISPID kDispidNavigate = 104;

// The control's saved state, handed over as the stream it was saved to.
HRESULT LoadState(IOleObject& control, const std::vector<BYTE>& state) {
  Microsoft::WRL::ComPtr<IPersistStreamInit> persist;
  if (FAILED(control.QueryInterface(IID_PPV_ARGS(&persist)))) return S_OK;  // nothing to load into
  if (state.empty()) return persist->InitNew();
  Microsoft::WRL::ComPtr<IStream> stream;
  const HRESULT created = late::CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  if (FAILED(created)) return created;
  stream->Write(state.data(), static_cast<ULONG>(state.size()), nullptr);
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  return persist->Load(stream.Get());
}

}  // namespace

void CExplorer1::Bind(CDialogEx& dialog, const HostedControlSite& site) {
  CHostedControl::Bind(dialog, site);
  // Hosting needs OLE on this thread for as long as the control lives.
  m_bOleStarted = SUCCEEDED(late::OleInitialize(nullptr));
  if (!CreateControl(site)) Unbind();
}

bool CExplorer1::CreateControl(const HostedControlSite& site) {
  CLSID classId;
  if (FAILED(late::CLSIDFromString(site.classIdText.c_str(), &classId)) ||
      FAILED(late::CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(&m_pOleObject))))
    return false;

  const HWND dialogWindow = m_pParent->m_hWnd;
  RECT rect = m_pParent->DialogUnitsToPixels(site.rectDialogUnits);
  m_pBrowserSite = new CBrowserSite(dialogWindow, rect);
  // The web browser control wants its site before its state.
  if (FAILED(m_pOleObject->SetClientSite(m_pBrowserSite)) ||
      FAILED(LoadState(*m_pOleObject.Get(), site.initialState)) ||
      FAILED(m_pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_pBrowserSite, 0,
                                  dialogWindow, &rect)))
    return false;

  // The control's window takes the template entry's place under its id.
  Microsoft::WRL::ComPtr<IOleInPlaceObject> inPlace;
  HWND controlWindow = nullptr;
  if (SUCCEEDED(m_pOleObject.As(&inPlace)) && SUCCEEDED(inPlace->GetWindow(&controlWindow)))
    SetWindowLongPtrW(controlWindow, GWLP_ID, site.id);
  return SUCCEEDED(m_pOleObject.As(&m_pControl));
}

// In the order a container lets go of a control: out of place, closed,
// without its site, released; then the site and OLE.
void CExplorer1::Unbind() {
  m_pControl.Reset();
  if (m_pOleObject) {
    Microsoft::WRL::ComPtr<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(m_pOleObject.As(&inPlace))) inPlace->InPlaceDeactivate();
    m_pOleObject->Close(OLECLOSE_NOSAVE);
    m_pOleObject->SetClientSite(nullptr);
    m_pOleObject.Reset();
  }
  if (m_pBrowserSite) {
    m_pBrowserSite->Release();
    m_pBrowserSite = nullptr;
  }
  if (m_bOleStarted) {
    late::OleUninitialize();
    m_bOleStarted = false;
  }
  CHostedControl::Unbind();
}

// Navigate(URL, Flags, TargetFrameName, PostData, Headers) with the four
// optional arguments left out, as COM marks a missing argument.
void CExplorer1::Navigate(const std::string& address) {
  if (!m_pControl) return;
  const int length = MultiByteToWideChar(CP_ACP, 0, address.data(), static_cast<int>(address.size()),
                                         nullptr, 0);
  BSTR url = late::SysAllocStringLen(nullptr, static_cast<UINT>(length));
  if (!url) return;
  MultiByteToWideChar(CP_ACP, 0, address.data(), static_cast<int>(address.size()), url, length);

  VARIANT arguments[5];  // the last argument first
  for (VARIANT& absent : arguments) {
    late::VariantInit(&absent);
    absent.vt = VT_ERROR;
    absent.scode = DISP_E_PARAMNOTFOUND;
  }
  arguments[4].vt = VT_BSTR;
  arguments[4].bstrVal = url;
  DISPPARAMS parameters = {arguments, nullptr, 5, 0};
  m_pControl->Invoke(kDispidNavigate, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                     nullptr, nullptr, nullptr);
  late::SysFreeString(url);
}
