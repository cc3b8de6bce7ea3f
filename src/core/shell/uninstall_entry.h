#pragma once
// The product's entry among the user's installed programs (Settings > Apps, Programs and
// Features): one per user, so a second installation elsewhere takes it over.

#include <string>
#include <string_view>

#include "core/fs/file_system.h"

namespace vi {

// Under HKEY_CURRENT_USER.
inline constexpr std::u16string_view kUninstallKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Veltrano";
inline constexpr std::u16string_view kInstallLocation = u"InstallLocation";

// The folder as the entry names it: without its trailing backslash, unless it is a drive's root.
std::u16string EntryLocation(std::u16string_view folder);

// The entry's string values for the installation in `folder` (which ends with a backslash) of
// the release's `version` by `publisher` (left out when empty): each as its name, a NUL, its
// value and a NUL, one after the other. The numbers (the size, no repair) come apart.
std::u16string UninstallEntryTexts(const Path& folder, std::string_view version,
                                   std::string_view publisher);

}  // namespace vi
