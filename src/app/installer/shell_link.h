#pragma once
// Shell links (".lnk" files) written through the shell's link object. COM must be initialised
// for the calling thread as a single-threaded apartment.

#include <string>
#include <string_view>

#include "core/error.h"
#include "core/shell/shortcut_plan.h"

namespace vi {

// Writes a link to `target` into the folder of `location` (for location 3 the folder is
// `subfolder`; for the well-known folders a non-empty `subfolder` lies inside them) and returns
// the link file's path, also when saving failed; empty when the location has no folder and
// nothing was written. An existing link of that name is replaced. Fails when the shell's link
// object is not available.
Result<std::u16string> CreateShellLink(std::u16string_view linkName, std::u16string_view target,
                                       LinkLocation location, std::u16string_view subfolder,
                                       std::u16string_view workingDirectory,
                                       std::u16string_view arguments,
                                       std::u16string_view description);

// Writes the product's desktop link for the target folder or, with `remove`, removes it when it
// leads to the product there.
Status ProductShortcut(std::u16string_view folder, bool remove = false);

}  // namespace vi
