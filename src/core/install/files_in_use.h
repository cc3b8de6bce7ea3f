#pragma once
// Before installed files are replaced: none of them may be held by another program.

#include <cstdint>
#include <string>
#include <vector>

#include "core/fs/file_system.h"
#include "core/function_ref.h"
#include "core/language/language.h"

namespace vi {

// The ask dialog's caption and message for a file that is in use, in the given language; the
// programs holding it are named when known. OK tries again, No cancels.
struct FileInUseQuestion {
  std::u16string caption;
  std::u16string message;
};
FileInUseQuestion FileInUsePrompt(Language language, std::u16string_view name,
                                  const std::vector<std::u16string>& programs);

// Asks whether to try again after a file turned out to be in use; true for Retry.
using AskRetry = FunctionRef<bool(const Path& file, std::vector<std::u16string> programs)>;

// Checks the files in order; while one is held, asks. True once every file can be replaced,
// false when the user cancelled.
bool WaitUntilReplaceable(FileSystem& files, const std::vector<Path>& paths, AskRetry ask);

}  // namespace vi
