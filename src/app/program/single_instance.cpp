#include "app/program/single_instance.h"
#include "core/text/convert.h"

#include <shlobj.h>

#include <cwchar>

#include "app/installer/control_ids.h"
#include "platform/win32/system_message.h"

namespace vi {

SingleInstance::SingleInstance() {
  wchar_t path[MAX_PATH + 20] = {};
  const HRESULT found =
      SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path);
  if (FAILED(found)) {
    error_ = static_cast<DWORD>(found);
    return;
  }
  wcscat(path, L"\\VeltranoInst.lock");
  lock_.reset(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (lock_) return;
  error_ = GetLastError();
  heldElsewhere_ = error_ == ERROR_SHARING_VIOLATION;
}

std::u16string SingleInstance::Failure() const {
  return "Keine Sperre gegen einen zweiten Start: "_w + SystemMessage(error_);
}

void BringRunningInstallerToFront() {
  const HWND window = FindWindowW(ids::kInstallFormClass, nullptr);
  if (window == nullptr || !IsWindowVisible(window)) return;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

}  // namespace vi
