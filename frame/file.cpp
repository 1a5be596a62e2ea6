/*
 * Writes binary files through Win32 handles and reads text files through the C runtime. CFile's
 * constructor, Write and Close turn a failed call into a CFileException, which carries the file
 * name and system error for ReportError. CStdioFile throws nothing of its own and answers with
 * bool.
 */
#include "file.h"

#include <cstdio>

#include "wide_text.h"

// The box's texts are the program's; the file name is a path of the system.
void CFileException::ReportError(HWND owner, const char* caption) const {
  // Stays null when the system has no text for the code; the box then names only the file.
  wchar_t* systemText = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, m_lOsError, 0, reinterpret_cast<wchar_t*>(&systemText), 0, nullptr);
  std::wstring text = WideFrom("无法写入文件 ") + WideFrom(m_strFileName, CP_ACP) + WideFrom("。");
  if (systemText) {
    text += L"\r\n";
    text += systemText;
    LocalFree(systemText);
  }
  MessageBoxW(owner, text.c_str(), WideFrom(caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

CFile::CFile(const char* fileName, UINT openFlags) {
  if (!Open(fileName, openFlags)) throw CFileException(fileName, GetLastError());
}

CFile::~CFile() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
}

bool CFile::Open(const char* fileName, UINT openFlags) {
  // modeReadWrite is tested first, so it wins over modeWrite; modeRead is zero and is simply what
  // remains.
  const DWORD access = (openFlags & modeReadWrite)   ? GENERIC_READ | GENERIC_WRITE
                       : (openFlags & modeWrite)     ? GENERIC_WRITE
                                                     : GENERIC_READ;
  const DWORD disposition = (openFlags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
  m_hFile = CreateFileA(fileName, access, FILE_SHARE_READ, nullptr, disposition,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  m_strFileName = fileName;
  return m_hFile != INVALID_HANDLE_VALUE;
}

void CFile::Write(const void* data, DWORD count) {
  DWORD written = 0;
  if (!WriteFile(m_hFile, data, count, &written, nullptr) || written != count)
    throw CFileException(m_strFileName, GetLastError());
}

void CFile::Close() {
  if (m_hFile == INVALID_HANDLE_VALUE) return;
  const HANDLE file = m_hFile;
  // Cleared before the close, so that the destructor does not close the handle again after a
  // throw.
  m_hFile = INVALID_HANDLE_VALUE;
  if (!CloseHandle(file)) throw CFileException(m_strFileName, GetLastError());
}

CStdioFile::~CStdioFile() { Close(); }

bool CStdioFile::OpenForReading(const char* fileName) {
  Close();
  m_pStream = std::fopen(fileName, "rt");
  return m_pStream != nullptr;
}

bool CStdioFile::ReadString(std::string& line) {
  line.clear();
  char chunk[256];
  bool readAny = false;
  // Each pass takes at most 255 characters: a line of 300 arrives as 255, then 45 with its line
  // end.
  while (std::fgets(chunk, sizeof chunk, m_pStream)) {
    readAny = true;
    line += chunk;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
  }
  // True for a last line that has no line end.
  return readAny;
}

void CStdioFile::Close() {
  if (m_pStream) std::fclose(m_pStream);
  m_pStream = nullptr;
}
