#pragma once
#include <windows.h>

#include <cstring>
#include <vector>

// A movable block holding a copy of the bytes, as the control's resource
// loader hands one over.
class MovableBlock {
 public:
  explicit MovableBlock(const std::vector<unsigned char>& bytes)
      : m_hBlock(GlobalAlloc(GMEM_MOVEABLE | GMEM_NODISCARD, bytes.size())),
        m_nSize(static_cast<DWORD>(bytes.size())) {
    void* target = GlobalLock(m_hBlock);
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(m_hBlock);
  }
  ~MovableBlock() { GlobalFree(m_hBlock); }
  MovableBlock(const MovableBlock&) = delete;
  MovableBlock& operator=(const MovableBlock&) = delete;

  HGLOBAL Handle() const { return m_hBlock; }
  DWORD Size() const { return m_nSize; }

 private:
  HGLOBAL m_hBlock;
  DWORD m_nSize;
};
