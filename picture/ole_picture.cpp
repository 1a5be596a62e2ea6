/*
 * Loads an OLE picture through a temporary stream over a global block; releasing that stream also
 * frees a block passed to it.
 */
#include "ole_picture.h"

#include <olectl.h>

#include "frame/system_dlls.h"

IPicture* LoadPictureFromBlock(HGLOBAL hBlock, DWORD length,
                               BlockOwnership ownership) {
  const BOOL streamFreesBlock = ownership == BlockOwnership::PassesToStream;
  IStream* stream = nullptr;
  if (FAILED(late::CreateStreamOnHGlobal(hBlock, streamFreesBlock, &stream))) {
    // No stream exists to free the block, so a block handed over is freed here.
    if (streamFreesBlock) GlobalFree(hBlock);
    return nullptr;
  }
  IPicture* picture = nullptr;
  const HRESULT loaded =
      late::OleLoadPicture(stream, static_cast<LONG>(length), FALSE, IID_IPicture,
                           reinterpret_cast<void**>(&picture));
  stream->Release();
  return SUCCEEDED(loaded) ? picture : nullptr;
}
