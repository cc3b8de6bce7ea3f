#pragma once
// The product's entry among the user's installed programs, in the user's part of the registry.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/shell/uninstall_entry.h"

namespace vi {

// Writes the entry anew with exactly the string values `texts` (as UninstallEntryTexts gives
// them), the size and the mark that it cannot be repaired.
Status WriteUninstallEntry(const std::u16string& texts, std::uint32_t sizeKiB);
// Removes the entry when it names `folder` as the installation's place.
void RemoveUninstallEntry(std::u16string_view folder);

}  // namespace vi
