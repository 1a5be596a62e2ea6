#include "picture_ex.h"

#include "global_block_lock.h"
#include "gif_stream_view.h"
#include "ole_picture.h"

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

CPictureEx::~CPictureEx() { ReleasePicture(); }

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

void CPictureEx::ReleasePicture() {
  if (m_pStillPicture) {
    m_pStillPicture->Release();
    m_pStillPicture = nullptr;
  }
  for (GifFrame& frame : m_frames) frame.picture->Release();
  m_frames.clear();
  m_bParsedAsGif = false;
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
