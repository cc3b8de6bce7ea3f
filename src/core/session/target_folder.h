#pragma once
// The target folder of an unattended installation, made when it is missing.

#include "core/error.h"
#include "core/fs/file_system.h"

namespace vi {

// Makes the folder and every missing folder above it. Fails naming the folder that could not be
// made.
Status MakeTargetFolder(const Path& folder, FileSystem& files);

}  // namespace vi
