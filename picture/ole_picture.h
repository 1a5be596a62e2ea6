#pragma once
#include <windows.h>
#include <ocidl.h>

// Who frees the memory block that a picture is made from.
enum class BlockOwnership {
  StaysWithCaller,
  PassesToStream,  // freed once the picture is made or has failed
};

// Makes a picture of the first `length` bytes of `hBlock` through a stream
// over the block. Returns one owned reference, or null when the stream or
// the picture cannot be made. The picture needs neither the stream nor the
// block afterwards.
IPicture* LoadPictureFromBlock(HGLOBAL hBlock, DWORD length,
                               BlockOwnership ownership);
