#pragma once
// The product's entry among the user's installed programs (Settings > Apps, Programs and
// Features): one per user, so a second installation elsewhere takes it over.

#include <cstdint>
#include <string>
#include <string_view>

namespace vi {

// Under HKEY_CURRENT_USER.
inline constexpr std::u16string_view kUninstallKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Veltrano";

// What the entry says of an installation besides its folder.
struct ProductEntry {
  std::u16string version;    // the installed release's; empty for no entry
  std::u16string publisher;  // the maker; empty to leave it out
  std::uint32_t sizeKiB = 0;
};

// The folder as the entry names it: without its trailing backslash, unless it is a drive's root.
std::u16string EntryLocation(std::u16string_view folder);

}  // namespace vi
