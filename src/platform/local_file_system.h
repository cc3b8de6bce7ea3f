#pragma once
// The file system of the machine the installer runs on.

#include <memory>

#include "core/fs/file_system.h"

namespace vi {

std::unique_ptr<FileSystem> CreateLocalFileSystem();

}  // namespace vi
