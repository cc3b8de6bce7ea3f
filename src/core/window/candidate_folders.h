#pragma once
// The folders the window proposes when it is first activated.

#include <string>
#include <vector>

#include "core/fs/file_system.h"

namespace vi {

// In order: <profile>\Dropbox and <profile>\OneDrive and C:\temp where they are directories, then
// the current directory always.
std::vector<std::u16string> CandidateFolders(const std::u16string& userProfile,
                                             const std::u16string& currentDirectory,
                                             FileSystem& files);

}  // namespace vi
