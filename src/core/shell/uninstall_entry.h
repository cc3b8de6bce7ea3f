#pragma once
// The product's entry among the user's installed programs (Settings > Apps, Programs and
// Features): one per user, so a second installation elsewhere takes it over.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fs/file_system.h"

namespace vi {

// Under HKEY_CURRENT_USER.
inline constexpr std::u16string_view kUninstallKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Veltrano";
inline constexpr std::u16string_view kInstallLocation = u"InstallLocation";

struct RegistryValue {
  std::u16string_view name;
  std::u16string text;                  // a string value, unless `number` is set
  std::optional<std::uint32_t> number;  // a DWORD value
};

// The folder as the entry names it: without its trailing backslash, unless it is a drive's root.
std::u16string EntryLocation(std::u16string_view folder);

// The entry's values for the installation in `folder` (which ends with a backslash): the
// release's version, the maker (left out when empty) and the installed bytes.
std::vector<RegistryValue> UninstallEntryValues(const Path& folder, std::string_view version,
                                                std::string_view publisher, std::int64_t bytes);

}  // namespace vi
