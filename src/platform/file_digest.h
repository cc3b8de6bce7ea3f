#pragma once
// SHA-256 of a file's content, for the authenticity check of downloaded files.

#include <optional>
#include <string>

namespace vi {

// Lower-case hex digest (64 digits), or nothing when the file cannot be read.
// Paths use the installer's backslash form; see path_text.h of the platform.
std::optional<std::string> Sha256OfFile(const std::u16string& path);

}  // namespace vi
