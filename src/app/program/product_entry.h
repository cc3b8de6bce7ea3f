#pragma once
// The product's entry among the user's installed programs, in the user's part of the registry.

#include <string>

#include "core/shell/uninstall_entry.h"

namespace vi {

// Writes the entry anew for the installation in `folder` (which ends with a backslash); with no
// version, removes it. The first value that cannot be written ends the writing.
void UpdateUninstallEntry(const std::u16string& folder, const ProductEntry& entry);

}  // namespace vi
