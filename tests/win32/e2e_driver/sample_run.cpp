/*
 * Gives each test a folder of its own and the start data to run the sample in it. SampleStart
 * takes the folder's path as working directory, so the sample's marker file lands there. The
 * folder must outlive the program, because its destructor deletes what the program wrote.
 */
#include "sample_run.h"

#include <windows.h>

namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

}  // namespace

ScratchFolder::ScratchFolder() {
  // Process id and counter together keep the names of parallel and successive tests apart.
  static int created = 0;
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  m_path = std::string(temp) + "e2e 样例 " + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++created);
  if (!CreateDirectoryA(m_path.c_str(), nullptr))
    throw std::runtime_error("could not create " + m_path);
}

ScratchFolder::~ScratchFolder() {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(File("*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      DeleteFileA(File(found.cFileName).c_str());  // "." and ".." refuse
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  // Removes only an empty folder, so a subfolder would keep it in place.
  RemoveDirectoryA(m_path.c_str());
}

e2e::ProgramStart SampleStart(const ScratchFolder& folder,
                              std::vector<std::pair<std::string, std::string>> environment) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  return {FolderOf(self) + "\\e2e_sample.exe", folder.Path(), std::move(environment)};
}
