// The animation control on the real control 1009: the busy animation's
// frames, their order and delays, stopping and loading again, still
// pictures, and the wait rules.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "animation_fixture.h"
#include "bitmap_file.h"
#include "fake_picture.h"
#include "gif_builder.h"

namespace {

using namespace gif_builder;

constexpr int kBusyFrames = 20;
constexpr double kBusyFrameMs = 70;
// A timed wait may end within the millisecond before its time.
constexpr double kWaitSlackMs = 1;

SIZE WindowSize(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// Two frames that cover the whole screen in colours 1 and 2, each with
// these graphic control extensions (none when empty).
Bytes TwoColourAnimation(const Bytes& firstControl, const Bytes& secondControl) {
  return Concat({Head(8, 4, {{0, 0, 0}, {250, 10, 10}, {10, 250, 10}, {10, 10, 250}}),
                 firstControl, SolidImage(0, 0, 8, 4, 1), secondControl,
                 SolidImage(0, 0, 8, 4, 2), Trailer()});
}

}  // namespace

TEST_F(AnimationControlTest, BusyAnimationPlaysItsFramesInOrderWithTheirDelays) {
  const ComposedAnimation expected = ComposeBusyAnimation(colours);
  ASSERT_EQ(expected.FrameCount(), static_cast<std::size_t>(kBusyFrames));

  ASSERT_TRUE(picture.LoadGifResource());
  const SIZE size = WindowSize(picture.m_hWnd);
  EXPECT_EQ(size.cx, 120);
  EXPECT_EQ(size.cy, 18);
  EXPECT_TRUE(picture.Canvas().IsAll(colours.menu)) << "a fresh canvas is in the menu colour";
  EXPECT_EQ(picture.m_crFill, colours.buttonFace);

  const double startedMs = NowMs();
  EXPECT_FALSE(picture.StartPlayback()) << "an animation is no still picture";
  const std::vector<Sighting> sightings = Watch(4500);
  picture.StopPlayback();

  // Each change shows a later frame than the one before: frames of the
  // first cycle, on the menu colour, then frames of later cycles, on the
  // button face that the wrap and frame 20's disposal clear to.
  long long previous = -1;
  int cycle = 0, unknown = 0, laterCycleFrames = 0;
  double lastMs = 0;
  long long lastPosition = -1;
  for (const Sighting& sighting : sightings) {
    const int position = expected.PositionOf(sighting.image);
    // Before the first frame: the screen before the load, or the fresh
    // canvas; between frame 20 and frame 1: the canvas cleared.
    if (previous < 0 && position < 0) continue;
    if (sighting.image.IsAll(colours.buttonFace)) continue;
    if (position < 0) {
      ++unknown;
      continue;
    }
    const int frame = position % kBusyFrames;
    if (previous >= 0 && frame <= previous % kBusyFrames) ++cycle;
    const long long absolute = static_cast<long long>(cycle) * kBusyFrames + frame;
    if (previous < 0) {
      EXPECT_EQ(position, 0) << "playback begins with frame 1 on the menu colour";
    }
    if (cycle > 0) {
      if (expected.FirstCycle(frame) != expected.LaterCycle(frame)) {
        EXPECT_GE(position, kBusyFrames) << "frame " << frame + 1 << " of cycle " << cycle + 1;
      }
      ++laterCycleFrames;
    }
    previous = absolute;
    lastMs = sighting.ms;
    lastPosition = absolute;
  }
  EXPECT_EQ(unknown, 0) << "images that are no frame of the animation";
  // Too slow: 4.5 s hold three cycles of 1.4 s, so even wake-ups late by
  // 1.5 s in all reach the third.
  EXPECT_GE(cycle, 2) << "4.5 s hold three cycles of 1.4 s";
  EXPECT_GT(laterCycleFrames, 0);
  // Too fast: a frame cannot show before the waits of all frames before it
  // have passed since the start, and a late wake-up of the playback thread
  // or of this one only makes it show later.
  EXPECT_GE(lastMs - startedMs, static_cast<double>(lastPosition) * (kBusyFrameMs - kWaitSlackMs))
      << lastPosition << " frames after the start: each frame waits its " << kBusyFrameMs << " ms";
}

TEST_F(AnimationControlTest, StoppedControlKeepsItsFrameAndASecondLoadStartsAgainAtFrameOne) {
  const ComposedAnimation expected = ComposeBusyAnimation(colours);
  ASSERT_TRUE(picture.LoadGifResource());
  picture.StartPlayback();
  ASSERT_TRUE(MainDialogHost::PumpUntil([&] { return expected.PositionOf(OnScreen()) >= 3; }, 5000));
  picture.StopPlayback();
  picture.StopPlayback();  // twice is harmless
  InvalidateRect(picture.m_hWnd, nullptr, FALSE);
  MainDialogHost::PumpFor(100);
  const PixelImage stoppedOn = OnScreen();
  EXPECT_GE(expected.PositionOf(stoppedOn), 0) << "the frame last drawn stays";
  MainDialogHost::PumpFor(500);
  EXPECT_EQ(OnScreen(), stoppedOn) << "nothing plays after the stop";

  ASSERT_TRUE(picture.LoadGifResource());
  EXPECT_TRUE(picture.Canvas().IsAll(colours.menu));
  picture.StartPlayback();
  PixelImage firstShown;
  ASSERT_TRUE(MainDialogHost::PumpUntil(
      [&] {
        firstShown = OnScreen();
        return firstShown != stoppedOn && expected.PositionOf(firstShown) >= 0;
      },
      5000));
  EXPECT_EQ(expected.PositionOf(firstShown), 0);
}

TEST_F(AnimationControlTest, StoppingWithoutAThreadIsHarmlessAndPlaybackResumesAfterAStop) {
  picture.StopPlayback();
  picture.StopPlayback();
  EXPECT_FALSE(picture.StartPlayback()) << "nothing loaded";
  InvalidateRect(picture.m_hWnd, nullptr, FALSE);
  MainDialogHost::PumpFor(50);  // painting with no canvas copies nothing

  ASSERT_TRUE(picture.LoadGifResource());
  picture.StartPlayback();
  EXPECT_TRUE(ChangesSoon(3));
  picture.StopPlayback();
  // Stopped to Playing without a load: the stop left neither its flag nor
  // its event set.
  picture.StartPlayback();
  EXPECT_TRUE(ChangesSoon(3)) << "playback goes on from the frame it stopped on";
}

TEST_F(AnimationControlTest, StopDuringALongDelayReturnsOnceTheThreadHasSeenIt) {
  ASSERT_TRUE(picture.Load(TwoColourAnimation(GraphicControl(65535, 1), GraphicControl(65535, 1))));
  picture.StartPlayback();
  ASSERT_TRUE(FirstFrameDrawn());
  const PixelImage firstFrame = picture.Canvas();
  const ULONGLONG before = GetTickCount64();
  picture.StopPlayback();
  EXPECT_LT(GetTickCount64() - before, 4500u) << "not the 655 s delay, nor the 5 s bound";
  EXPECT_EQ(picture.Canvas(), firstFrame);
  EXPECT_EQ(picture.m_nFrameIndex, 0u);
}

// A frame without a graphic control extension waits 100 ms, like delays 0
// to 4, instead of holding until playback stops. Timed where the playback
// thread draws: a late wake-up only makes a frame last longer, while a
// wait of 50 or 0 ms makes one shorter, and at 1 s ten frames take 9 s.
TEST_F(AnimationControlTest, FramesWithoutGraphicControlExtensionAdvanceEvery100ms) {
  ASSERT_TRUE(picture.Load(TwoColourAnimation({}, {})));
  TimedPicture timed;
  for (GifFrame& frame : picture.m_frames) {
    ASSERT_EQ(frame.delay, -1);
    frame.picture->Release();
    frame.picture = &timed;
    timed.AddRef();
  }
  picture.StartPlayback();
  constexpr std::size_t kFrames = 10;
  const bool drawn =
      MainDialogHost::PumpUntil([&] { return timed.RenderTimes().size() >= kFrames; }, 5000);
  picture.ReleasePicture();
  ASSERT_TRUE(drawn) << "10 frames of 100 ms within 5 s; drawn: " << timed.RenderTimes().size();
  const std::vector<double> times = timed.RenderTimes();
  double shortest = times[1] - times[0];
  for (std::size_t i = 2; i < times.size(); ++i) shortest = std::min(shortest, times[i] - times[i - 1]);
  EXPECT_GE(shortest, 100 - kWaitSlackMs) << "each frame waits its 100 ms";
}

TEST(FrameWaitTest, DelaysInHundredthsBecomeMilliseconds) {
  const struct {
    std::int32_t delay;
    DWORD ms;
  } cases[] = {{-1, 100}, {0, 100}, {4, 100}, {5, 50}, {7, 70}, {65535, 655350}};
  for (const auto& c : cases) EXPECT_EQ(CAnimationPlayback::FrameWaitMs(c.delay), c.ms) << c.delay;
}

TEST_F(AnimationControlTest, StillPicturesAreDrawnOnceWithoutAThread) {
  const struct {
    const char* name;
    Bytes bytes;
    int width, height;
  } cases[] = {
      {"one-frame gif", Concat({Head(8, 4, {{0, 0, 0}, {250, 10, 10}}), SolidImage(0, 0, 8, 4, 1), Trailer()}), 8, 4},
      {"bitmap", Bitmap(30, 10), 30, 10},
  };
  for (const auto& c : cases) {
    const int threadsBefore = ThreadsOfThisProcess();
    ASSERT_TRUE(picture.Load(c.bytes)) << c.name;
    EXPECT_EQ(WindowSize(picture.m_hWnd).cx, c.width) << c.name;
    EXPECT_EQ(WindowSize(picture.m_hWnd).cy, c.height) << c.name;
    EXPECT_TRUE(picture.StartPlayback()) << c.name;
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore) << c.name;
    const COLORREF colour = c.width == 8 ? RGB(250, 10, 10) : RGB(0x80, 0x80, 0x80);
    EXPECT_TRUE(picture.Canvas().IsAll(colour)) << c.name;
    PixelImage shown{c.width, c.height, std::vector<COLORREF>(c.width * c.height, colour)};
    EXPECT_TRUE(ShowsSoon(shown)) << c.name;
    picture.StopPlayback();
  }
}
