#include "platform/win32/system_library.h"

#include <cwchar>

namespace vi {
namespace {

// Runs before every other initializer of the program (priority 101 is the first a program may
// take): from then on a library loaded by bare name, by the system's own libraries too, comes
// from the system folder alone. A Windows without the search flags still looks in the
// program's folder for those loads.
[[gnu::constructor(101)]] void RestrictLibrarySearch() {
  const auto restrict = FunctionOf<decltype(::SetDefaultDllDirectories)>(
      GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
  if (restrict != nullptr) restrict(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L"");  // leaves the current folder out of the search
}

}  // namespace

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
  // The flag also keeps the library's own imports in the system folder; a Windows that does not
  // know it refuses it as an invalid parameter.
  if (const HMODULE library = LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    return library;
  }
  if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
  wchar_t path[MAX_PATH];
  const UINT folderLength = GetSystemDirectoryW(path, MAX_PATH);
  const std::size_t nameLength = std::wcslen(fileName);
  if (folderLength == 0 || folderLength + 1 + nameLength >= MAX_PATH) return nullptr;
  path[folderLength] = L'\\';
  std::wmemcpy(path + folderLength + 1, fileName, nameLength + 1);
  return LoadLibraryW(path);
}

}  // namespace vi
