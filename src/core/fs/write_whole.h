#pragma once
// Writing bytes that must all arrive.

#include <string_view>

#include "core/fs/file_system.h"

namespace vi {

// Writes every byte of `bytes` to the file; a medium that takes fewer is full.
Status WriteWhole(File& file, std::string_view bytes);

}  // namespace vi
