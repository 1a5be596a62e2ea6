#pragma once
#include <windows.h>

#include <string>

// A failed file operation: the file and the system's error code.
class CFileException {
 public:
  CFileException(std::string fileName, DWORD osError)
      : m_strFileName(std::move(fileName)), m_lOsError(osError) {}

  // Tells the user, in a modal message box, which file failed and why.
  void ReportError(HWND owner, const char* caption) const;

  std::string m_strFileName;
  DWORD m_lOsError;
};

// A binary file. The constructor that opens throws CFileException on
// failure, as do Write and Close; Open reports failure by its result.
class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    modeCreate = 0x1000,  // create, or truncate an existing file
  };

  CFile() = default;
  CFile(const char* fileName, UINT openFlags);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  ~CFile();

  bool Open(const char* fileName, UINT openFlags);
  void Write(const void* data, DWORD count);
  void Close();

 private:
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  std::string m_strFileName;
};

// A text file read line by line; CR LF and LF both end a line.
class CStdioFile {
 public:
  CStdioFile() = default;
  CStdioFile(const CStdioFile&) = delete;
  CStdioFile& operator=(const CStdioFile&) = delete;
  ~CStdioFile();

  bool OpenForReading(const char* fileName);
  // The next line without its line end, of any length; false at the end.
  bool ReadString(std::string& line);
  void Close();

 private:
  FILE* m_pStream = nullptr;
};
