#pragma once
// Folders a test creates for the program it starts, removed again when the test ends.

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vi::ui {

class ScratchFolders {
 public:
  ScratchFolders() = default;
  ScratchFolders(const ScratchFolders&) = delete;
  ScratchFolders& operator=(const ScratchFolders&) = delete;
  ~ScratchFolders() {
    for (auto folder = created_.rbegin(); folder != created_.rend(); ++folder) {
      RemoveDirectoryW(folder->c_str());
    }
  }

  // Creates the folder unless it exists; only a folder created here is removed at the end.
  // Returns its full path.
  std::wstring Make(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr)) {
      created_.push_back(path);
    } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
      throw std::runtime_error("cannot create a test folder");
    }
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return std::wstring(full, length);
  }

 private:
  std::vector<std::wstring> created_;
};

// A new folder under the system's temporary folder.
inline std::wstring TemporaryFolderName(const wchar_t* prefix) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + prefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetTickCount());
}

}  // namespace vi::ui
