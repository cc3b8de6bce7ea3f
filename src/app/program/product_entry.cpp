#include "app/program/product_entry.h"

#include <windows.h>

#include "app/toolkit/wide_text.h"
#include "platform/win32/handles.h"

namespace vi {

Status WriteUninstallEntry(const std::vector<RegistryValue>& values) {
  const std::u16string path(kUninstallKey);
  RegDeleteKeyW(HKEY_CURRENT_USER, Wide(path));  // so that no value of an earlier one stays
  HKEY created = nullptr;
  LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, Wide(path), 0, nullptr, 0, KEY_SET_VALUE,
                                   nullptr, &created, nullptr);
  const RegistryKey key(created);
  for (const RegistryValue& value : values) {
    if (status != ERROR_SUCCESS) break;
    const std::u16string name(value.name);
    const DWORD number = value.number.value_or(0);
    status = value.number ? RegSetValueExW(key.get(), Wide(name), 0, REG_DWORD,
                                           reinterpret_cast<const BYTE*>(&number), sizeof number)
                          : RegSetValueExW(key.get(), Wide(name), 0, REG_SZ,
                                           reinterpret_cast<const BYTE*>(value.text.c_str()),
                                           static_cast<DWORD>((value.text.size() + 1) * 2));
  }
  if (status == ERROR_SUCCESS) return {};
  return InstallerError(u"Der Eintrag unter den installierten Programmen lässt sich nicht "
                        u"schreiben.");
}

void RemoveUninstallEntry(std::u16string_view folder) {
  const std::u16string path(kUninstallKey), name(kInstallLocation), location = EntryLocation(folder);
  wchar_t written[MAX_PATH + 1] = {};
  DWORD bytes = sizeof written - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, Wide(path), Wide(name), RRF_RT_REG_SZ, nullptr, written,
                   &bytes) == ERROR_SUCCESS &&
      CompareStringOrdinal(written, -1, Wide(location), -1, TRUE) == CSTR_EQUAL) {
    RegDeleteKeyW(HKEY_CURRENT_USER, Wide(path));
  }
}

}  // namespace vi
