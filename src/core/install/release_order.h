#pragma once
// Which release the server may install into a folder: only one for this product, not expired,
// and not older than the one installed there. The same version again mends the installation.

#include <optional>
#include <string>
#include <string_view>

#include "core/fs/file_system.h"
#include "core/language/language.h"
#include "core/trust/release_header.h"

namespace vi {

// Why the release `offered` may not replace `installed` (null when the folder holds none), in
// the language; nothing when it may. `product` is the product this installer is for; a list is
// valid through the end of its expiry day in UTC.
std::optional<std::u16string> RefuseRelease(const ReleaseHeader& offered,
                                            const ReleaseHeader* installed,
                                            std::string_view product, const LocalTime& utcNow,
                                            Language language);

}  // namespace vi
