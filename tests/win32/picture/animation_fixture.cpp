/*
 * Subclasses the real control of a shown dialog and judges it by what stands on the screen or
 * canvas. The waits share MainDialogHost::PumpUntil, which tests its condition only after the
 * message queue is drained, so an image that comes and goes between two polls goes unseen. Members
 * initialise in declaration order, so the system colours are already changed when the dialog's
 * window is made.
 */
#include "animation_fixture.h"

#include <tlhelp32.h>

#include "frame/resource_data.h"
#include "res/resource_ids.h"

AnimationControlTest::AnimationControlTest() : colours(UseDistinctSystemColours()) {
  picture.Subclass(host.AnimationControl());
}

std::vector<AnimationControlTest::Sighting> AnimationControlTest::Watch(DWORD ms) const {
  std::vector<Sighting> sightings;
  MainDialogHost::PumpUntil(
      [&] {
        PixelImage image = OnScreen();
        // The empty list makes the first poll record the starting image; later ones are kept only
        // when they differ from the last recorded.
        if (sightings.empty() || sightings.back().image != image)
          sightings.push_back({NowMs(), std::move(image)});
        return false;
      },
      ms);
  return sightings;
}

bool AnimationControlTest::ChangesSoon(std::size_t changes) const {
  PixelImage last = OnScreen();
  std::size_t seen = 0;
  return MainDialogHost::PumpUntil(
      [&] {
        PixelImage now = OnScreen();
        if (now != last) ++seen;
        last = std::move(now);
        return seen >= changes;
      },
      5000);
}

bool AnimationControlTest::ShowsSoon(const PixelImage& image) const {
  return MainDialogHost::PumpUntil([&] { return OnScreen() == image; }, 5000);
}

bool AnimationControlTest::FirstFrameDrawn() const {
  return MainDialogHost::PumpUntil([&] { return !picture.Canvas().IsAll(colours.menu); }, 5000);
}

int AnimationControlTest::ThreadsOfThisProcess() const {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry = {};
  // Thread32First fails unless the structure's size is set beforehand.
  entry.dwSize = sizeof entry;
  int count = 0;
  // A thread snapshot covers the whole system whatever process id is passed, hence the filter by
  // owner.
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

ComposedAnimation ComposeBusyAnimation(const SystemColours& colours) {
  ResourceData resource;
  EXPECT_TRUE(FindResourceData("GIF", IDR_BUSY_GIF, resource));
  const auto* bytes = static_cast<const unsigned char*>(resource.bytes);
  return ComposedAnimation(std::vector<unsigned char>(bytes, bytes + resource.size), colours.menu,
                           colours.buttonFace);
}
