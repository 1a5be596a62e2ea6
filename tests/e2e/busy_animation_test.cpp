// The busy animation as the user sees it in control 1009 during a slow
// make: nothing before a job, advancing frames while it runs, and the frame
// it stopped on afterwards.

#include "composed_animation.h"
#include "fixture_file.h"
#include "program_fixture.h"

namespace {

// Pixels of colours that only the animation brings to the screen.
int AnimationPixels(const ComposedAnimation& animation, const PixelImage& image) {
  int count = 0;
  for (COLORREF colour : image.pixels)
    if (colour != GetSysColor(COLOR_MENU) && colour != GetSysColor(COLOR_BTNFACE) &&
        animation.Shows(colour))
      ++count;
  return count;
}

}  // namespace

TEST_F(ProgramTest, BusyAnimationPlaysDuringAMakeAndKeepsItsLastFrame) {
  const std::vector<unsigned char> gif = ReadFixtureFile(BUSY_GIF_PATH);
  ASSERT_FALSE(gif.empty()) << BUSY_GIF_PATH;
  const ComposedAnimation animation(gif, GetSysColor(COLOR_MENU), GetSysColor(COLOR_BTNFACE));

  Start({{"FBINST_DELAY_MS", "1500"}});
  const HWND control = Main().Item(IDC_ANIMATION).Handle();
  EXPECT_EQ(AnimationPixels(animation, ScreenImage(control)), 0) << "nothing shows before a job";

  SelectTarget("H:(USB可移动存储设备)");
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  Main().Item(IDC_STATUS).WaitForText("正在制作请等待....");

  std::vector<int> positions;  // of each frame seen, in the order seen
  e2e::WaitUntil(
      [&] {
        const int position = animation.PositionOf(ScreenImage(control));
        if (position >= 0 && (positions.empty() || positions.back() != position))
          positions.push_back(position);
        return positions.size() >= 5;
      },
      "five changes of the animation's frame");
  SaveScreenshot(Main(), "busy-animation");

  AnswerMessageBox();
  const PixelImage stoppedOn = ScreenImage(control);
  EXPECT_GE(animation.PositionOf(stoppedOn), 0) << "a frame of the animation stays";
  Sleep(1000);
  EXPECT_EQ(ScreenImage(control), stoppedOn) << "and does not change";
}
