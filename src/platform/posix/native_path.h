#pragma once
// The installer builds Windows paths (backslashes); on POSIX they name the same files with
// slashes.

#include <string>

namespace vi {

std::string NativePath(const std::u16string& path);

}  // namespace vi
