// Until the main dialog exists, the program only says so.
#include <windows.h>

#include "core/texts.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  MessageBoxA(nullptr, "主窗口尚未完成：本版本只包含制作与还原的内核。", kMessageCaption, MB_OK);
  return 0;
}
