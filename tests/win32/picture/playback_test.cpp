// The animation control on the real control 1009: the busy animation's
// frames, their order and delays, stopping and loading again, still
// pictures, and the wait rules.

#include <gtest/gtest.h>

#include <windows.h>

#include "animation_fixture.h"
#include "bitmap_file.h"
#include "gif_builder.h"

namespace {

using namespace gif_builder;

constexpr int kBusyFrames = 20;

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

  EXPECT_FALSE(picture.StartPlayback()) << "an animation is no still picture";
  const std::vector<Sighting> sightings = Watch(4500);
  picture.StopPlayback();

  // Each change shows a later frame than the one before: frames of the
  // first cycle, on the menu colour, then frames of later cycles, on the
  // button face that the wrap and frame 20's disposal clear to.
  long long previous = -1;
  int cycle = 0, unknown = 0, laterCycleFrames = 0;
  ULONGLONG firstMs = 0, lastMs = 0;
  long long firstPosition = -1, lastPosition = -1;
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
      firstMs = sighting.ms;
      firstPosition = absolute;
    }
    if (cycle > 0) {
      if (expected.FirstCycle(frame) != expected.LaterCycle(frame))
        EXPECT_GE(position, kBusyFrames) << "frame " << frame + 1 << " of cycle " << cycle + 1;
      ++laterCycleFrames;
    }
    previous = absolute;
    lastMs = sighting.ms;
    lastPosition = absolute;
  }
  EXPECT_EQ(unknown, 0) << "images that are no frame of the animation";
  EXPECT_GE(cycle, 2) << "4.5 s hold three cycles of 1.4 s";
  EXPECT_GT(laterCycleFrames, 0);
  ASSERT_GT(lastPosition, firstPosition + kBusyFrames);
  const double msPerFrame =
      static_cast<double>(lastMs - firstMs) / static_cast<double>(lastPosition - firstPosition);
  EXPECT_GE(msPerFrame, 66.0) << "each frame waits its 70 ms";
  EXPECT_LE(msPerFrame, 150.0);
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
  EXPECT_GE(Watch(500).size(), 3u);
  picture.StopPlayback();
  // Stopped to Playing without a load: the stop left neither its flag nor
  // its event set.
  picture.StartPlayback();
  EXPECT_GE(Watch(500).size(), 3u) << "playback goes on from the frame it stopped on";
}

TEST_F(AnimationControlTest, StopDuringALongDelayReturnsOnceTheThreadHasSeenIt) {
  ASSERT_TRUE(picture.Load(TwoColourAnimation(GraphicControl(65535, 1), GraphicControl(65535, 1))));
  picture.StartPlayback();
  ASSERT_TRUE(FirstFrameDrawn());
  const PixelImage firstFrame = picture.Canvas();
  const ULONGLONG before = GetTickCount64();
  picture.StopPlayback();
  EXPECT_LT(GetTickCount64() - before, 2000u) << "not the 655 s delay, nor the 5 s bound";
  EXPECT_EQ(picture.Canvas(), firstFrame);
  EXPECT_EQ(picture.m_nFrameIndex, 0u);
}

// A frame without a graphic control extension waits 100 ms, like delays 0
// to 4, instead of holding until playback stops.
TEST_F(AnimationControlTest, FramesWithoutGraphicControlExtensionAdvanceEvery100ms) {
  ASSERT_TRUE(picture.Load(TwoColourAnimation({}, {})));
  ASSERT_EQ(picture.m_frames.at(0).delay, -1);
  picture.StartPlayback();
  ASSERT_TRUE(FirstFrameDrawn());
  std::vector<ULONGLONG> changes;
  PixelImage last = picture.Canvas();
  MainDialogHost::PumpUntil(
      [&] {
        PixelImage now = picture.Canvas();
        if (now != last) changes.push_back(GetTickCount64());
        last = std::move(now);
        return changes.size() == 9;
      },
      5000);
  picture.StopPlayback();
  ASSERT_EQ(changes.size(), 9u) << "the frames alternate";
  const double msPerFrame = static_cast<double>(changes.back() - changes.front()) / 8;
  EXPECT_GE(msPerFrame, 95.0);
  EXPECT_LE(msPerFrame, 250.0);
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
