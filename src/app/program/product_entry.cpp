#include "app/program/product_entry.h"

#include <windows.h>

#include "app/toolkit/wide_text.h"
#include "core/install/install_files.h"

namespace vi {
namespace {

// The string values: %1 the folder with its backslash, %2 the folder as the entry names it,
// %3 the version, %4 the maker, %5 the product's program, %6 the uninstaller. A value that
// comes out empty (no maker) is left out.
struct EntryValue {
  const wchar_t* name;
  const wchar_t* format;
};
constexpr EntryValue kValues[] = {
    {L"DisplayName", L"Veltrano"},
    {L"DisplayVersion", L"%3"},
    {L"Publisher", L"%4"},
    {L"InstallLocation", L"%2"},
    {L"DisplayIcon", L"%1%5"},
    {L"UninstallString", L"\"%1%6\" /UNINSTALL"},
    {L"QuietUninstallString", L"\"%1%6\" /UNINSTALL /VERYSILENT"},
    // Running the installer again on its folder repairs and updates it.
    {L"ModifyPath", L"\"%1%6\" /DIR=\"%2\""},
};

}  // namespace

void UpdateUninstallEntry(const std::u16string& folder, const ProductEntry& entry) {
  const wchar_t* const path = WideData(kUninstallKey);
  const std::u16string location = EntryLocation(folder);
  // One installation per user: the entry is this one's, and no value of an earlier one stays.
  RegDeleteKeyW(HKEY_CURRENT_USER, path);
  if (entry.version.empty()) return;
  const DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(Wide(folder)),
                               reinterpret_cast<DWORD_PTR>(Wide(location)),
                               reinterpret_cast<DWORD_PTR>(Wide(entry.version)),
                               reinterpret_cast<DWORD_PTR>(Wide(entry.publisher)),
                               reinterpret_cast<DWORD_PTR>(WideData(kProgramFile)),
                               reinterpret_cast<DWORD_PTR>(WideData(kInstallerCopy.name))};
  LSTATUS status = ERROR_SUCCESS;
  const auto set = [&](const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    if (status == ERROR_SUCCESS) {
      status = RegSetKeyValueW(HKEY_CURRENT_USER, path, name, type, data, bytes);
    }
  };
  for (const EntryValue& value : kValues) {
    wchar_t text[1024];
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, value.format, 0,
                       0, text, static_cast<DWORD>(std::size(text)),
                       reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(inserts)));
    if (length != 0) set(value.name, REG_SZ, text, (length + 1) * sizeof(wchar_t));
  }
  const DWORD noRepair = 1;
  set(L"EstimatedSize", REG_DWORD, &entry.sizeKiB, sizeof entry.sizeKiB);
  set(L"NoRepair", REG_DWORD, &noRepair, sizeof noRepair);
}

}  // namespace vi
