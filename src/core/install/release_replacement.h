#pragma once
// Puts a set of verified staged files in place of the installed ones, all or nothing.

#include <optional>
#include <vector>

#include "core/fs/file_system.h"
#include "core/trust/crypto.h"

namespace vi {

struct Replacement {
  Path staged;       // the complete, verified new file
  Path destination;  // where it belongs; it may not exist yet
};

// A replacement that failed after everything was put back.
struct ReplacementFailed {
  Path destination;
  std::u16string reason;
};

// Moves each staged file over its destination in order, keeping every old file under a name of
// its own until all are in place; then removes the old files. When a step fails, the files
// already placed are taken out again, every old file goes back to its name, and the failed step
// is returned: the folder then holds what it held before, the staged files included.
std::optional<ReplacementFailed> ReplaceAll(FileSystem& files, Crypto& crypto,
                                            const std::vector<Replacement>& replacements);

}  // namespace vi
