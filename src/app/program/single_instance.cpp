#include "app/program/single_instance.h"

#include <shlobj.h>

#include "app/installer/control_ids.h"
#include "app/toolkit/wide_text.h"
#include "platform/win32/system_message.h"

namespace vi {

SingleInstance::SingleInstance() {
  wchar_t folder[MAX_PATH] = {};
  const HRESULT found =
      SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, folder);
  if (FAILED(found)) {
    error_ = static_cast<DWORD>(found);
    return;
  }
  path_ = std::wstring(folder) + L"\\VeltranoInst.lock";
  lock_.reset(CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (lock_) return;
  error_ = GetLastError();
  heldElsewhere_ = error_ == ERROR_SHARING_VIOLATION;
}

std::u16string SingleInstance::Failure() const {
  return u"Die Sperre gegen ein zweites Installationsprogramm lässt sich nicht anlegen (" +
         FromWide(path_.data(), path_.size()) + u"): " + SystemMessage(error_);
}

void BringRunningInstallerToFront() {
  const HWND window = FindWindowW(ids::kInstallFormClass, nullptr);
  if (window == nullptr || !IsWindowVisible(window)) return;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

}  // namespace vi
