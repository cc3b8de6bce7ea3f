#include "platform/win32/system_library.h"

#include <cwchar>

namespace vi {

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
  wchar_t path[MAX_PATH];
  const UINT folderLength = GetSystemDirectoryW(path, MAX_PATH);
  const std::size_t nameLength = std::wcslen(fileName);
  if (folderLength == 0 || folderLength + 1 + nameLength >= MAX_PATH) return nullptr;
  path[folderLength] = L'\\';
  std::wmemcpy(path + folderLength + 1, fileName, nameLength + 1);
  return LoadLibraryW(path);
}

}  // namespace vi
