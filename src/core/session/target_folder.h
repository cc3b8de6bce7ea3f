#pragma once
// The target folder of an unattended installation, made when it is missing.

#include "core/fs/file_system.h"

namespace vi {

// Makes the folder and every missing folder above it. Throws InstallerError naming the folder
// that could not be made.
void MakeTargetFolder(const Path& folder, FileSystem& files);

}  // namespace vi
