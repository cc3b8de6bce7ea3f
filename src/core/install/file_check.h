#pragma once
// Whether a file in the target folder holds what the settings say it must.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/fs/file_system.h"
#include "core/install/settings.h"

namespace vi {

// Lower-case hex SHA-256 of a file's content; nothing when it cannot be read.
using FileDigest = std::function<std::optional<std::string>(const Path& file)>;

enum class DigestCheck { Match, NotGiven, Unreadable, Mismatch };

// Compares the digest of `file` with the one the settings give for `name`.
DigestCheck CheckDigest(const InstallerSettings& settings, const FileDigest& digest,
                        const Path& file, std::u16string_view name);

// The log line for a file that failed the check before the product is started.
std::u16string AuthenticityLine(std::u16string_view name, DigestCheck result);

}  // namespace vi
