#include "app/program/single_instance.h"

#include <sddl.h>

#include <memory>
#include <string>

#include "app/installer/control_ids.h"

namespace vi {
namespace {

struct LocalFreer {
  void operator()(void* memory) const { LocalFree(memory); }
};

// The user's security identifier as text ("S-1-5-21-..."); empty when it cannot be read.
std::wstring UserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return L"";
  const FileHandle owned(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  auto user = std::make_unique<unsigned char[]>(size);
  wchar_t* text = nullptr;
  if (size == 0 || !GetTokenInformation(token, TokenUser, user.get(), size, &size) ||
      !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid, &text)) {
    return L"";
  }
  const std::unique_ptr<wchar_t, LocalFreer> freed(text);
  return text;
}

}  // namespace

SingleInstance::SingleInstance() {
  // In the session's own namespace, which other sessions' users cannot reach.
  const std::wstring name = L"Local\\VeltranoInst-" + UserSid();
  lock_.reset(CreateMutexW(nullptr, FALSE, name.c_str()));
  first_ = !(lock_ && GetLastError() == ERROR_ALREADY_EXISTS);
}

void BringRunningInstallerToFront() {
  const HWND window = FindWindowW(ids::kInstallFormClass, nullptr);
  if (window == nullptr || !IsWindowVisible(window)) return;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

}  // namespace vi
