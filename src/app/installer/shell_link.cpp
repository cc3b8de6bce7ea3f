#include "app/installer/shell_link.h"
#include "core/text/convert.h"

#include <shlobj.h>
#include <windows.h>

#include <memory>

#include "app/toolkit/com_pointer.h"
#include "app/toolkit/wide_text.h"
#include "core/error.h"
#include "platform/win32/handles.h"

namespace vi {
namespace {

constexpr wchar_t kShellFoldersKey[] =
    L"Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// A string value of the user's "Shell Folders", read without creating anything; empty when the
// key or the value is missing or holds no string.
std::u16string ReadShellFolder(std::u16string_view valueName) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_QUERY_VALUE, &opened) !=
      ERROR_SUCCESS) {
    return {};
  }
  const RegistryKey key(opened);
  const std::u16string name(valueName);
  constexpr DWORD kStrings = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  for (;;) {  // again when the value grew between asking for its size and reading it
    DWORD bytes = 0;
    if (RegGetValueW(key.get(), nullptr, Wide(name), kStrings, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS) {
      return {};
    }
    std::u16string value(bytes / sizeof(char16_t), u'\0');
    const LSTATUS status =
        RegGetValueW(key.get(), nullptr, Wide(name), kStrings, nullptr, value.data(), &bytes);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return {};
    value.resize(wcsnlen(reinterpret_cast<const wchar_t*>(value.data()), value.size()));
    return value;
  }
}

// The shell's link object; null when it is not available.
ComPointer<IShellLinkW> NewShellLink() {
  IShellLinkW* created = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&created)))) {
    return nullptr;
  }
  return ComPointer<IShellLinkW>(created);
}

// Sets the link's four properties and saves it over any file of that name. Results of the
// link object are not checked: a link that cannot be written is simply not there.
Status WriteShellLink(const ShellLinkPlan& plan) {
  const ComPointer<IShellLinkW> link = NewShellLink();
  if (!link) return InstallerError("Das Verknüpfungsobjekt der Shell ist nicht verfügbar."_w);
  const ComPointer<IPersistFile> file = QueryInterfaceOf<IPersistFile>(link.get());
  if (!file) return InstallerError("Die Verknüpfung kann nicht gespeichert werden."_w);
  if (plan.linkPath.empty()) return {};
  link->SetPath(Wide(plan.target));
  link->SetArguments(Wide(plan.arguments));
  link->SetDescription(Wide(plan.description));
  link->SetWorkingDirectory(Wide(plan.workingDirectory));
  file->Save(Wide(plan.linkPath), FALSE);
  return {};
}

}  // namespace

Result<std::u16string> CreateShellLink(std::u16string_view linkName, std::u16string_view target,
                                       LinkLocation location, std::u16string_view subfolder,
                                       std::u16string_view workingDirectory,
                                       std::u16string_view arguments,
                                       std::u16string_view description) {
  const std::u16string_view valueName = ShellFolderValueName(location);
  const std::u16string knownFolder = valueName.empty() ? u"" : ReadShellFolder(valueName);
  const ShellLinkPlan plan = PlanShellLink(linkName, target, location, subfolder, workingDirectory,
                                           arguments, description, knownFolder);
  if (Status written = WriteShellLink(plan); !written) return std::move(written).error();
  return plan.linkPath;
}

Status ProductShortcut(std::u16string_view folder, bool remove) {
  const ShellLinkPlan plan =
      PlanProductShortcut(folder, ReadShellFolder(ShellFolderValueName(kLinkOnDesktop)));
  if (!remove) return WriteShellLink(plan);
  const ComPointer<IShellLinkW> link = NewShellLink();
  const ComPointer<IPersistFile> file = link ? QueryInterfaceOf<IPersistFile>(link.get()) : nullptr;
  wchar_t target[MAX_PATH] = {};
  if (file && !plan.linkPath.empty() && SUCCEEDED(file->Load(Wide(plan.linkPath), STGM_READ)) &&
      SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
      CompareStringOrdinal(target, -1, Wide(plan.target), -1, TRUE) == CSTR_EQUAL) {
    DeleteFileW(Wide(plan.linkPath));
  }
  return {};
}

}  // namespace vi
