#pragma once
// What a start does first with a target folder: put in order what an installation left there
// when its process ended half-way.

#include "core/error.h"
#include "core/fs/file_system.h"

namespace vi {

enum class Recovery {
  None,       // nothing was left
  PutBack,    // the folder holds the release it held before that installation
  Completed,  // the folder holds the release that installation put in place
};

// Reads the journal in `folder` (which ends with a backslash). Without its completion mark,
// every old file goes back to its place and the new files placed where there was none go; the
// dated copies of that run go too. With the mark, the new files stay. Then every staged and kept
// file it names goes, and with them the journal. Our temporary files that no journal names (an
// interrupted download) go as well. Nothing else in the folder is touched. Fails, leaving the
// journal, when it cannot be read or a file cannot be put back.
Result<Recovery> RecoverInterruptedInstallation(FileSystem& files, const Path& folder);

}  // namespace vi
