#pragma once
#include <windows.h>

// Keeps a global memory block locked while the object lives, so that every
// way out of a load unlocks it. The block stays its owner's: it is never
// freed here.
class GlobalBlockLock {
 public:
  explicit GlobalBlockLock(HGLOBAL hBlock)
      : m_hBlock(hBlock),
        m_pBytes(static_cast<const unsigned char*>(GlobalLock(hBlock))) {}
  ~GlobalBlockLock() { Unlock(); }

  GlobalBlockLock(const GlobalBlockLock&) = delete;
  GlobalBlockLock& operator=(const GlobalBlockLock&) = delete;

  // The locked bytes; null when the block could not be locked or has been
  // unlocked.
  const unsigned char* Bytes() const { return m_pBytes; }

  void Unlock() {
    if (!m_pBytes) return;
    GlobalUnlock(m_hBlock);
    m_pBytes = nullptr;
  }

 private:
  HGLOBAL m_hBlock;
  const unsigned char* m_pBytes;
};
