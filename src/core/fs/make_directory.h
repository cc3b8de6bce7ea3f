#pragma once
// Creating one directory level, with the outcome as a code or as a line in a list.

#include <functional>
#include <string_view>

#include "core/fs/file_system.h"
#include "core/ui/list_box.h"

namespace vi {

inline constexpr int kDirectoryCreated = 0;
inline constexpr int kDirectoryExists = -1;

using ShowMessage = std::function<void(std::u16string_view text)>;

// Creates the directory (its parent must exist). Returns kDirectoryCreated, kDirectoryExists
// when something of that name is there already, or the system's error code (a positive one). With
// `showError`, an error code is also shown as "Error mkdir  <path>  IO: <code>".
int MakeDirectory(const Path& path, bool showError, FileSystem& files,
                  const ShowMessage& showMessage);

// Creates the directory and appends "<path> created", "<path> exists" or "<path> mkdir error"
// to the list without moving its selection. True when the directory is there afterwards.
bool MakeDirectoryLogged(const Path& path, ListBox& list, FileSystem& files);

}  // namespace vi
