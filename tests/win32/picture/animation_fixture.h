#pragma once
// The animation control bound to the real control 1009 of the program's
// main dialog, under system colours that tell the menu colour from the
// button face.

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "composed_animation.h"
#include "main_dialog_host.h"
#include "performance_clock.h"
#include "test_picture.h"

class AnimationControlTest : public ::testing::Test {
 protected:
  AnimationControlTest();

  struct Sighting {
    double ms;  // NowMs()
    PixelImage image;
  };
  // Watches the screen over the control for `ms`, pumping the dialog's
  // messages, and records every change of what it shows.
  std::vector<Sighting> Watch(DWORD ms) const;
  // Pumps until the screen over the control has changed `changes` times,
  // within a bound that only a control that stands still reaches.
  bool ChangesSoon(std::size_t changes) const;
  // Pumps until the screen over the control shows `image`.
  bool ShowsSoon(const PixelImage& image) const;
  PixelImage OnScreen() const { return ScreenImage(picture.m_hWnd); }
  // Pumps until the canvas is no longer the menu colour of a fresh load:
  // the thread has drawn its first frame.
  bool FirstFrameDrawn() const;
  int ThreadsOfThisProcess() const;

  const SystemColours colours;
  TestPicture picture;  // outlives the window it is bound to
  MainDialogHost host;
};

// The busy animation composed from its resource, as the canvas rules make it.
ComposedAnimation ComposeBusyAnimation(const SystemColours& colours);
