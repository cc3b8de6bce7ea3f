#pragma once
// The product's entry among the user's installed programs, in the user's part of the registry.

#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/shell/uninstall_entry.h"

namespace vi {

// Writes the entry anew with exactly these values.
Status WriteUninstallEntry(const std::vector<RegistryValue>& values);
// Removes the entry when it names `folder` as the installation's place.
void RemoveUninstallEntry(std::u16string_view folder);

}  // namespace vi
