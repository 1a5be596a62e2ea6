#pragma once
// Pictures that the test controls in place of loaded frames. They count
// their references, so that a test sees who still holds them, and draw
// nothing themselves.

#include <windows.h>
#include <ocidl.h>

#include <array>
#include <atomic>
#include <vector>

class FakePicture : public IPicture {
 public:
  virtual ~FakePicture() = default;

  long References() const { return m_nReferences; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nReferences; }
  ULONG STDMETHODCALLTYPE Release() override { return --m_nReferences; }
  // One inch square.
  HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) override;
  HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) override;

  HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Type(SHORT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_CurDC(HDC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SelectPicture(HDC, HDC*, OLE_HANDLE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE PictureChanged() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SaveAsFile(LPSTREAM, BOOL, LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Attributes(DWORD*) override { return E_NOTIMPL; }

 private:
  std::atomic<long> m_nReferences{1};
};

// Render signals that it has begun and returns only when the test lets it.
class HeldUpPicture final : public FakePicture {
 public:
  HeldUpPicture();
  ~HeldUpPicture() override;

  HANDLE RenderBegun() const { return m_hRenderBegun; }
  void LetRenderFinish() { SetEvent(m_hLetRenderFinish); }
  bool RenderFinished() const { return m_bRenderFinished; }
  int RenderCalls() const { return m_nRenderCalls; }

  HRESULT STDMETHODCALLTYPE Render(HDC, LONG, LONG, LONG, LONG, OLE_XPOS_HIMETRIC,
                                   OLE_YPOS_HIMETRIC, OLE_XSIZE_HIMETRIC, OLE_YSIZE_HIMETRIC,
                                   LPCRECT) override;

 private:
  std::atomic<int> m_nRenderCalls{0};
  std::atomic<bool> m_bRenderFinished{false};
  HANDLE m_hRenderBegun;
  HANDLE m_hLetRenderFinish;
};

// Notes when each of its first renders began, on the thread that drew it.
class TimedPicture final : public FakePicture {
 public:
  // Milliseconds of the performance counter at each render so far.
  std::vector<double> RenderTimes() const;

  HRESULT STDMETHODCALLTYPE Render(HDC, LONG, LONG, LONG, LONG, OLE_XPOS_HIMETRIC,
                                   OLE_YPOS_HIMETRIC, OLE_XSIZE_HIMETRIC, OLE_YSIZE_HIMETRIC,
                                   LPCRECT) override;

 private:
  std::array<double, 64> m_times{};
  std::atomic<std::size_t> m_nNoted{0};  // written after its time
};
