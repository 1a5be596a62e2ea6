// The paint handler and the animation thread on one canvas, and a thread
// that outlives the wait for its stop. Frames of a picture whose drawing
// the test holds up show who waits for whom.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "animation_fixture.h"
#include "fake_picture.h"

namespace {

constexpr int kSide = 8;

// Lets the picture finish drawing after `ms`, from a thread of its own.
class DelayedRelease {
 public:
  DelayedRelease(HeldUpPicture& picture, DWORD ms) : m_picture(picture), m_nMs(ms) {
    m_hThread = CreateThread(nullptr, 0, &DelayedRelease::Run, this, 0, nullptr);
  }
  ~DelayedRelease() {
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
  }

 private:
  static DWORD WINAPI Run(void* self) {
    auto* release = static_cast<DelayedRelease*>(self);
    Sleep(release->m_nMs);
    release->m_picture.LetRenderFinish();
    return 0;
  }
  HeldUpPicture& m_picture;
  DWORD m_nMs;
  HANDLE m_hThread;
};

}  // namespace

class HeldUpPlaybackTest : public AnimationControlTest {
 protected:
  // Two frames of the held-up picture, as a load would make them.
  void LoadHeldUpFrames() {
    for (int i = 0; i < 2; ++i) {
      held.AddRef();
      GifFrame frame;
      frame.picture = &held;
      frame.width = frame.height = kSide;
      frame.delay = 5;
      frame.disposal = 1;
      picture.m_frames.push_back(frame);
    }
    picture.m_bParsedAsGif = true;
    picture.m_nCanvasWidth = picture.m_nCanvasHeight = kSide;
    ASSERT_TRUE(picture.PrepareCanvas(kSide, kSide));
  }
  void StartAndWaitForRender() {
    picture.StartPlayback();
    ASSERT_EQ(WaitForSingleObject(held.RenderBegun(), 5000), WAIT_OBJECT_0);
  }

  HeldUpPicture held;  // outlives the control's references to it
};

// One lock: a paint that comes while a frame is being drawn copies the
// canvas only once the drawing is done.
TEST_F(HeldUpPlaybackTest, PaintWaitsForTheFrameBeingDrawn) {
  LoadHeldUpFrames();
  StartAndWaitForRender();
  {
    DelayedRelease release(held, 300);
    InvalidateRect(picture.m_hWnd, nullptr, FALSE);
    UpdateWindow(picture.m_hWnd);
    EXPECT_TRUE(held.RenderFinished()) << "the paint copied the canvas while a frame was drawn";
  }
  picture.StopPlayback();
}

// No lock is held across a frame's wait: a paint during a long delay is
// done at once.
TEST_F(AnimationControlTest, PaintDuringAFramesWaitIsNotHeldUp) {
  ASSERT_TRUE(picture.Load(gif_builder::Concat(
      {gif_builder::Head(8, 4, 2), gif_builder::GraphicControl(65535, 1),
       gif_builder::Image(0, 0, 8, 4), gif_builder::GraphicControl(65535, 1),
       gif_builder::Image(0, 0, 8, 4), gif_builder::Trailer()})));
  picture.StartPlayback();
  ASSERT_TRUE(FirstFrameDrawn());
  const ULONGLONG before = GetTickCount64();
  InvalidateRect(picture.m_hWnd, nullptr, FALSE);
  UpdateWindow(picture.m_hWnd);
  EXPECT_LT(GetTickCount64() - before, 30000u) << "held up by the frame's wait of 655 s";
  picture.StopPlayback();
}

// A thread that has not ended 5 s after the stop request goes on with what
// it holds itself: the control's release leaves it its frames and canvas,
// and it lets go of them when it ends.
TEST_F(HeldUpPlaybackTest, ThreadOutlivingTheStopKeepsWhatItDrawsWith) {
  LoadHeldUpFrames();
  std::weak_ptr<CAnimationCanvas> canvas = picture.m_pCanvas;
  StartAndWaitForRender();

  const ULONGLONG before = GetTickCount64();
  picture.StopPlayback();
  EXPECT_GE(GetTickCount64() - before, 4900u) << "the stop waits its 5 s";
  picture.ReleasePicture();
  EXPECT_TRUE(picture.m_frames.empty());
  EXPECT_EQ(picture.m_pCanvas, nullptr);
  EXPECT_EQ(held.References(), 3) << "the test's own and the thread's two";
  EXPECT_FALSE(canvas.expired()) << "the thread still holds the canvas";

  held.LetRenderFinish();
  // The thread lets go of its frames and of the canvas one after the other.
  EXPECT_TRUE(MainDialogHost::PumpUntil(
      [&] { return held.References() == 1 && canvas.expired(); }, 5000))
      << "the thread let go of its frames and the canvas when it ended";
  EXPECT_EQ(held.RenderCalls(), 1) << "a stopped thread draws no further frame";
}
