#pragma once
// Text files as the program writes them: the system's ANSI code page, CR LF line ends.

#include <string_view>

#include "core/fs/file_system.h"

namespace vi {

// Writes the text and one CR LF as the whole content of the file, replacing an existing one.
// False when the file could not be written completely.
bool WriteTextFile(std::u16string_view text, const Path& fileName, FileSystem& files);

}  // namespace vi
