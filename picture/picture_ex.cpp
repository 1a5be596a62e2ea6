#include "picture_ex.h"

#include <process.h>

#include <cstring>

#include "frame/paint_dc.h"
#include "frame/resource_data.h"
#include "global_block_lock.h"
#include "gif_stream_view.h"
#include "ole_picture.h"
#include "res/resource_ids.h"

namespace {

constexpr int kHimetricPerInch = 2540;

// Frame streams live in fixed global blocks, so that a stream over one can
// own it and free it when the stream is released.
class GlobalFrameBlockAllocator final : public FrameBlockAllocator {
 public:
  unsigned char* Allocate(std::uint32_t size) override {
    return static_cast<unsigned char*>(GlobalAlloc(GMEM_FIXED, size));
  }
};

}  // namespace

BEGIN_MESSAGE_MAP(CPictureEx)
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPictureEx::~CPictureEx() { ReleasePicture(); }

bool CPictureEx::LoadGifResource() {
  ResourceData resource;
  if (!FindResourceData("GIF", IDR_BUSY_GIF, resource)) return false;
  const HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_NODISCARD, resource.size);
  if (!hBlock) return false;
  void* bytes = GlobalLock(hBlock);
  if (!bytes) {
    GlobalFree(hBlock);
    return false;
  }
  std::memcpy(bytes, resource.bytes, resource.size);
  GlobalUnlock(hBlock);
  // The pictures made by the load do not depend on the block.
  const bool loaded = LoadFromMemory(hBlock, resource.size);
  GlobalFree(hBlock);
  return loaded;
}

bool CPictureEx::LoadFromMemory(HGLOBAL hMemory, DWORD nLength) {
  ReleasePicture();
  if (!BuildPictures(hMemory, nLength)) return false;
  return PrepareCanvas(m_nCanvasWidth, m_nCanvasHeight);
}

bool CPictureEx::BuildPictures(HGLOBAL hMemory, DWORD nLength) {
  GlobalBlockLock lock(hMemory);
  if (!lock.Bytes()) return false;

  GifStreamView stream(lock.Bytes(), nLength);
  switch (stream.Recognition()) {
    case GifRecognition::NotGif:
      lock.Unlock();
      return LoadStillPictureSizedByExtent(hMemory, nLength);
    case GifRecognition::HeadTruncated:
      return false;
    case GifRecognition::Gif:
      break;
  }

  m_bParsedAsGif = true;
  m_nCanvasWidth = stream.ScreenWidth();
  m_nCanvasHeight = stream.ScreenHeight();
  const std::uint32_t frameCount = stream.CountFrames();
  if (frameCount == 0) return false;
  if (frameCount == 1) {
    // A single image is not cut: the whole stream makes one still picture,
    // shown at the logical screen size.
    lock.Unlock();
    m_pStillPicture =
        LoadPictureFromBlock(hMemory, nLength, BlockOwnership::StaysWithCaller);
    return m_pStillPicture != nullptr;
  }
  CutFramePictures(stream, frameCount);
  return !m_frames.empty();
}

bool CPictureEx::PrepareCanvas(int width, int height) {
  SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  const HDC hScreenDC = GetDC(m_hWnd);
  if (!hScreenDC) return false;
  m_pCanvas = CAnimationCanvas::Create(hScreenDC, width, height);
  ReleaseDC(m_hWnd, hScreenDC);
  if (!m_pCanvas) return false;
  // The first fill and the later clears use two different system colours.
  m_crFill = GetSysColor(COLOR_BTNFACE);
  m_pCanvas->Fill(m_pCanvas->Bounds(), reinterpret_cast<HBRUSH>(COLOR_MENU + 1));
  return true;
}

bool CPictureEx::StartPlayback() {
  if (!m_pCanvas || m_pPlayback) return false;
  if (m_bParsedAsGif && m_frames.size() > 1) {
    StartAnimationThread();
    return false;
  }
  // A GIF whose frames all failed but one has no still picture either.
  if (!m_pStillPicture) return false;
  if (!m_pCanvas->Render(m_pStillPicture, {0, 0, m_nCanvasWidth, m_nCanvasHeight})) return false;
  InvalidateRect(m_hWnd, nullptr, FALSE);
  return true;
}

// Without an event or a thread nothing plays; the control keeps its canvas.
void CPictureEx::StartAnimationThread() {
  auto playback = std::make_shared<CAnimationPlayback>(m_hWnd, m_pCanvas, m_frames, m_crFill,
                                                       m_nFrameIndex);
  if (!playback->CanRun()) return;
  // The thread's own reference, handed over at its start.
  auto* threadsPlayback = new std::shared_ptr<CAnimationPlayback>(playback);
  // Created suspended, so that the handle is stored before the thread runs.
  m_hPlaybackThread = reinterpret_cast<HANDLE>(
      _beginthreadex(nullptr, 0, &CPictureEx::PlaybackThreadEntry, threadsPlayback,
                     CREATE_SUSPENDED, nullptr));
  if (!m_hPlaybackThread) {
    delete threadsPlayback;
    return;
  }
  m_pPlayback = std::move(playback);
  ResumeThread(m_hPlaybackThread);
}

unsigned __stdcall CPictureEx::PlaybackThreadEntry(void* playback) {
  const std::unique_ptr<std::shared_ptr<CAnimationPlayback>> held(
      static_cast<std::shared_ptr<CAnimationPlayback>*>(playback));
  (*held)->RunAnimationLoop();
  return 0;
}

// A thread that has not ended within the wait is left to end on its own:
// it draws only on what it holds itself (see CAnimationPlayback), and the
// control lets go of the canvas they shared, so that nothing of the
// control is drawn on after this. The next load makes a new canvas.
void CPictureEx::StopPlayback() {
  if (!m_pPlayback) return;
  m_pPlayback->RequestStop();
  if (WaitForSingleObject(m_hPlaybackThread, kStopWaitMs) == WAIT_OBJECT_0)
    m_nFrameIndex = m_pPlayback->FrameIndex();
  else
    m_pCanvas.reset();
  CloseHandle(m_hPlaybackThread);
  m_hPlaybackThread = nullptr;
  m_pPlayback.reset();
}

void CPictureEx::ReleasePicture() {
  StopPlayback();
  if (m_pStillPicture) {
    m_pStillPicture->Release();
    m_pStillPicture = nullptr;
  }
  for (GifFrame& frame : m_frames) frame.picture->Release();
  m_frames.clear();
  m_pCanvas.reset();
  m_bParsedAsGif = false;
  m_nFrameIndex = 0;
  m_crFill = kNoFill;
}

void CPictureEx::OnPaint() {
  CPaintDC dc(m_hWnd);
  if (m_pCanvas) m_pCanvas->CopyTo(dc.GetSafeHdc());
}

void CPictureEx::OnDestroy() {
  StopPlayback();
  CStatic::OnDestroy();
}

bool CPictureEx::LoadStillPictureSizedByExtent(HGLOBAL hMemory, DWORD nLength) {
  m_pStillPicture =
      LoadPictureFromBlock(hMemory, nLength, BlockOwnership::StaysWithCaller);
  if (!m_pStillPicture) return false;

  OLE_XSIZE_HIMETRIC himetricWidth = 0;
  OLE_YSIZE_HIMETRIC himetricHeight = 0;
  m_pStillPicture->get_Width(&himetricWidth);
  m_pStillPicture->get_Height(&himetricHeight);
  const HDC hScreenDC = GetDC(nullptr);
  m_nCanvasWidth = MulDiv(himetricWidth, GetDeviceCaps(hScreenDC, LOGPIXELSX),
                          kHimetricPerInch);
  m_nCanvasHeight = MulDiv(himetricHeight, GetDeviceCaps(hScreenDC, LOGPIXELSY),
                           kHimetricPerInch);
  ReleaseDC(nullptr, hScreenDC);
  return true;
}

void CPictureEx::CutFramePictures(GifStreamView& stream,
                                  std::uint32_t frameCount) {
  // Reserved up front, so that keeping a picture never has to grow the list.
  m_frames.reserve(frameCount);
  GlobalFrameBlockAllocator allocator;
  GifFrame frame;  // carried over: a plain text body keeps the last rectangle
  std::uint32_t streamLength = 0;
  while (unsigned char* bytes =
             stream.CutNextFrame(allocator, frame, streamLength)) {
    // A frame whose picture cannot be made is dropped; the rest keep order.
    frame.picture = LoadPictureFromBlock(GlobalHandle(bytes), streamLength,
                                         BlockOwnership::PassesToStream);
    if (frame.picture) m_frames.push_back(frame);
  }
}
