#pragma once
#include <windows.h>

#include <initializer_list>

// The program's bitmap resources, loadable ahead of need on another thread.
// LoadProgramBitmap hands over a bitmap loaded ahead when there is one,
// waits for it while its load is under way, and loads it itself otherwise:
// a bitmap is never loaded ahead after it has been asked for. The caller
// owns the bitmap it gets, as one from LoadBitmap.
HBITMAP LoadProgramBitmap(UINT id);

// Loads each bitmap in turn on the calling thread, for LoadProgramBitmap to
// hand over; one that was asked for already is left out.
void PreloadProgramBitmaps(std::initializer_list<UINT> ids);
