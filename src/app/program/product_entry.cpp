#include "app/program/product_entry.h"

#include <windows.h>

#include "app/toolkit/wide_text.h"
#include "platform/win32/handles.h"

namespace vi {

Status WriteUninstallEntry(const std::u16string& texts, std::uint32_t sizeKiB) {
  const std::u16string path(kUninstallKey);
  RegDeleteKeyW(HKEY_CURRENT_USER, Wide(path));  // so that no value of an earlier one stays
  HKEY created = nullptr;
  LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, Wide(path), 0, nullptr, 0, KEY_SET_VALUE,
                                   nullptr, &created, nullptr);
  const RegistryKey key(created);
  const auto set = [&](const wchar_t* name, DWORD type, const void* data, std::size_t bytes) {
    if (status == ERROR_SUCCESS) {
      status = RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data),
                              static_cast<DWORD>(bytes));
    }
  };
  for (const wchar_t* name = Wide(texts); *name != L'\0';) {
    const wchar_t* const value = name + wcslen(name) + 1;
    const std::size_t length = wcslen(value) + 1;
    set(name, REG_SZ, value, length * sizeof(wchar_t));
    name = value + length;
  }
  const DWORD noRepair = 1;
  set(L"EstimatedSize", REG_DWORD, &sizeKiB, sizeof sizeKiB);
  set(L"NoRepair", REG_DWORD, &noRepair, sizeof noRepair);
  if (status == ERROR_SUCCESS) return {};
  return InstallerError(
      u"Der Eintrag unter den installierten Programmen lässt sich nicht "
      u"schreiben.");
}

void RemoveUninstallEntry(std::u16string_view folder) {
  const std::u16string path(kUninstallKey), name(kInstallLocation),
      location = EntryLocation(folder);
  wchar_t written[MAX_PATH + 1] = {};
  DWORD bytes = sizeof written - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, Wide(path), Wide(name), RRF_RT_REG_SZ, nullptr, written,
                   &bytes) == ERROR_SUCCESS &&
      CompareStringOrdinal(written, -1, Wide(location), -1, TRUE) == CSTR_EQUAL) {
    RegDeleteKeyW(HKEY_CURRENT_USER, Wide(path));
  }
}

}  // namespace vi
