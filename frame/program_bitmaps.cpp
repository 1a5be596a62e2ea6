#include "program_bitmaps.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace {

struct Preload {
  bool ready = false;  // false while the load is under way
  HBITMAP bitmap = nullptr;
};

// The bitmaps loaded ahead, or being loaded, that nobody has taken yet; and
// the ids that were asked for, which are not to be loaded ahead any more.
struct PreloadedBitmaps {
  std::mutex mutex;
  std::condition_variable loaded;
  std::map<UINT, Preload> preloads;
  std::set<UINT> askedFor;
};

PreloadedBitmaps& Preloaded() {
  static PreloadedBitmaps bitmaps;
  return bitmaps;
}

HBITMAP LoadFromResources(UINT id) {
  return LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
}

}  // namespace

HBITMAP LoadProgramBitmap(UINT id) {
  PreloadedBitmaps& bitmaps = Preloaded();
  std::unique_lock<std::mutex> lock(bitmaps.mutex);
  bitmaps.askedFor.insert(id);
  const auto preload = bitmaps.preloads.find(id);
  if (preload == bitmaps.preloads.end()) {
    lock.unlock();
    return LoadFromResources(id);
  }
  bitmaps.loaded.wait(lock, [&] { return preload->second.ready; });
  const HBITMAP bitmap = preload->second.bitmap;
  bitmaps.preloads.erase(preload);
  return bitmap;
}

void PreloadProgramBitmaps(std::initializer_list<UINT> ids) {
  PreloadedBitmaps& bitmaps = Preloaded();
  for (const UINT id : ids) {
    {
      const std::lock_guard<std::mutex> lock(bitmaps.mutex);
      if (bitmaps.askedFor.count(id) || bitmaps.preloads.count(id)) continue;
      bitmaps.preloads[id] = Preload{};
    }
    const HBITMAP bitmap = LoadFromResources(id);
    const std::lock_guard<std::mutex> lock(bitmaps.mutex);
    bitmaps.preloads[id] = Preload{true, bitmap};
    bitmaps.loaded.notify_all();
  }
}
