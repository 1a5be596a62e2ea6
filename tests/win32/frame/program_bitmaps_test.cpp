// Bitmaps loaded ahead on one thread and asked for on another: every caller
// gets a bitmap of its own, whole, whether it was loaded ahead, was being
// loaded, or was asked for first.

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <thread>
#include <vector>

#include "frame/program_bitmaps.h"
#include "test_dialogs.h"

namespace {

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP info = {};
  if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

SIZE ResourceSize(UINT id) {
  const HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
  const SIZE size = SizeOf(bitmap);
  DeleteObject(bitmap);
  return size;
}

bool operator==(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }

}  // namespace

TEST(ProgramBitmaps, EveryCallerGetsAWholeBitmapOfItsOwn) {
  const SIZE normal = ResourceSize(IDB_TEST_NORMAL);
  const SIZE pressed = ResourceSize(IDB_TEST_PRESSED);
  ASSERT_GT(normal.cx, 0);
  // Asked for before any preload, loaded ahead, and asked for again once
  // the one loaded ahead is taken.
  std::vector<HBITMAP> taken = {LoadProgramBitmap(IDB_TEST_NORMAL)};
  PreloadProgramBitmaps({IDB_TEST_NORMAL, IDB_TEST_PRESSED});
  taken.push_back(LoadProgramBitmap(IDB_TEST_PRESSED));
  taken.push_back(LoadProgramBitmap(IDB_TEST_PRESSED));
  taken.push_back(LoadProgramBitmap(IDB_TEST_NORMAL));
  const std::vector<SIZE> sizes = {normal, pressed, pressed, normal};
  for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_TRUE(SizeOf(taken[i]) == sizes[i]) << i;
  EXPECT_EQ(std::set<HBITMAP>(taken.begin(), taken.end()).size(), taken.size());
  for (HBITMAP bitmap : taken) DeleteObject(bitmap);
}

// The preload runs while the ids are asked for, as at the program's start:
// each is handed over once, and no caller waits for ever.
TEST(ProgramBitmaps, PreloadOnAnotherThreadWhileAsked) {
  constexpr int kRounds = 50;
  for (int round = 0; round < kRounds; ++round) {
    std::thread preloader([] { PreloadProgramBitmaps({IDB_TEST_PRESSED, IDB_TEST_NORMAL}); });
    const HBITMAP first = LoadProgramBitmap(round % 2 ? IDB_TEST_NORMAL : IDB_TEST_PRESSED);
    const HBITMAP second = LoadProgramBitmap(round % 2 ? IDB_TEST_PRESSED : IDB_TEST_NORMAL);
    preloader.join();
    // What the preload left for nobody is taken here, so that rounds start alike.
    const HBITMAP left[] = {LoadProgramBitmap(IDB_TEST_NORMAL), LoadProgramBitmap(IDB_TEST_PRESSED)};
    ASSERT_TRUE(first && second && left[0] && left[1]) << "round " << round;
    EXPECT_EQ(std::set<HBITMAP>({first, second, left[0], left[1]}).size(), 4u) << "round " << round;
    for (HBITMAP bitmap : {first, second, left[0], left[1]}) DeleteObject(bitmap);
  }
}
