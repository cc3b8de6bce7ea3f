#pragma once
// The product's entry among the user's installed programs, in the user's part of the registry.

#include <string>
#include <string_view>

#include "core/error.h"
#include "core/shell/uninstall_entry.h"

namespace vi {

// Writes the entry anew for the installation in `folder` (which ends with a backslash).
Status WriteUninstallEntry(const std::u16string& folder, const ProductEntry& entry);
// Removes the entry when it names `folder` as the installation's place.
void RemoveUninstallEntry(std::u16string_view folder);

}  // namespace vi
