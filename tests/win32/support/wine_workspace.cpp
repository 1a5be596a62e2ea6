/*
 * Sets up and removes the folders and environment of a test, and checks the files and disk images
 * it produces. Construction empties two sibling folders, one for temporary files and one for disk
 * images, and then points environment variables at them; destruction clears TMP and TEMP and
 * deletes both trees. Folder work uses wide paths, while the stored members are narrow, so they
 * are widened again for removal. Image checks go to a script run by the Linux shell.
 */
#include "wine_workspace.h"

#include "frame/wide_text.h"
#include "linux_shell.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::wstring SystemTempDir() {
  wchar_t path[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, path);
  return path;
}

// The path must end in a backslash, as names are appended to it directly. A folder that does not
// exist is passed over quietly.
void RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((dir + L"*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // Following these two entries would recurse into the same folder or its parent.
      if (name == L"." || name == L"..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(dir + name + L"\\");
      } else {
        SetFileAttributesW((dir + name).c_str(), FILE_ATTRIBUTE_NORMAL);  // a write-protected image
        DeleteFileW((dir + name).c_str());
      }
    } while (FindNextFileW(search, &found));
    // The search is closed before the folder is removed, since an open handle can keep it in
    // place.
    FindClose(search);
  }
  RemoveDirectoryW(dir.c_str());
}

// A fresh, empty folder; its path as the narrow calls of this system take
// it: in its short form when the system's code page lacks one of its
// characters (a Chinese name on an English system).
std::string MakeFreshFolder(const std::wstring& dir) {
  // Clears what an earlier run may have left under the same name.
  RemoveTree(dir);
  CreateDirectoryW(dir.c_str(), nullptr);
  if (const std::optional<std::string> narrow = NarrowExactly(dir, CP_ACP)) return *narrow;
  wchar_t shortPath[MAX_PATH + 1] = {};
  // Short names exist only for folders that exist, so this has to follow the creation.
  GetShortPathNameW(dir.c_str(), shortPath, MAX_PATH + 1);
  return NarrowFrom(std::wstring(shortPath), CP_ACP);
}

}  // namespace

WineWorkspace::WineWorkspace(const std::string& folderName) {
  // Read once, before the first workspace changes TMP. Read later, it could name another
  // workspace's folder and nest the new one inside it.
  static const std::wstring systemTemp = SystemTempDir();
  // The names the tests give are in code page 936, as the program's texts.
  const std::wstring name = WideFrom(folderName);
  const std::wstring tempDir = systemTemp + name + L"\\";
  m_tempDir = MakeFreshFolder(tempDir);
  // Kept outside the temp directory, so that images and the call log do not appear in FileNames().
  m_diskDir = MakeFreshFolder(systemTemp + L"disks of " + name + L"\\");
  // The program finds its temp directory under its long name.
  SetEnvironmentVariableW(L"TMP", tempDir.c_str());
  SetEnvironmentVariableW(L"TEMP", tempDir.c_str());
  SetEnvironmentVariableA("FBINST_DISKS", m_diskDir.c_str());
  SetEnvironmentVariableA("FBINST_DRIVES", "H:=1;I:=2");
  SetEnvironmentVariableA("FBINST_LOG", (m_diskDir + "calls.log").c_str());
}

WineWorkspace::~WineWorkspace() {
  SetEnvironmentVariableA("TMP", nullptr);
  SetEnvironmentVariableA("TEMP", nullptr);
  RemoveTree(WideFrom(m_tempDir, CP_ACP));
  RemoveTree(WideFrom(m_diskDir, CP_ACP));
}

std::string WineWorkspace::DiskImage(int number) const {
  return m_diskDir + "hd" + std::to_string(number) + ".img";
}

void WineWorkspace::AddDisk(int number, unsigned long long bytes) const {
  const std::string image = DiskImage(number);
  const HANDLE file = CreateFileA(image.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER size;
  size.QuadPart = static_cast<LONGLONG>(bytes);
  // Moving the end of the file sets its length without writing the content.
  SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
}

std::string WineWorkspace::ToolLog() const {
  std::ifstream in(m_diskDir + "calls.log");  // text mode: CR LF reads as one line end
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WineWorkspace::Exists(const std::string& name) const {
  // Folders count too, unlike in FileNames().
  return GetFileAttributesA((m_tempDir + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> WineWorkspace::FileNames() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((m_tempDir + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // Subfolders are left out, and with them the "." and ".." entries.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

bool SameFileContent(const std::string& first, const std::string& second) {
  std::ifstream a(first, std::ios::binary), b(second, std::ios::binary);
  // A file that cannot be opened never counts as equal, not even to another such file.
  if (!a || !b) return false;
  std::vector<char> bufferA(1 << 20), bufferB(1 << 20);
  while (a && b) {
    a.read(bufferA.data(), static_cast<std::streamsize>(bufferA.size()));
    b.read(bufferB.data(), static_cast<std::streamsize>(bufferB.size()));
    // Blocks are 1 MiB and the last may be shorter: 1500000 bytes arrive as 1048576 and 451424.
    // Only the bytes just read are compared, because the rest of the buffer is left from the block
    // before.
    if (a.gcount() != b.gcount() ||
        !std::equal(bufferA.begin(), bufferA.begin() + a.gcount(), bufferB.begin()))
      return false;
  }
  // Both streams must have stopped at their end; one stopped by a read error gives false.
  return a.eof() && b.eof();
}

::testing::AssertionResult ImageChecksOut(const std::string& image, const std::string& layout,
                                          bool loaded) {
  // Script and image are quoted for the shell, but layout goes in as it stands and must be a plain
  // word.
  const LinuxShellResult checked =
      RunLinuxShell(ShellWord(CHECK_IMAGE_SCRIPT) + " " + ShellWord(LinuxPathOf(image)) + " " +
                    layout + (loaded ? " --loaded" : ""));
  // Tested first, because an unfinished run has no output and an exit code of -1.
  if (!checked.finished) return ::testing::AssertionFailure() << "check-image.sh did not finish";
  if (checked.exitCode != 0) return ::testing::AssertionFailure() << checked.output;
  return ::testing::AssertionSuccess() << checked.output;
}
