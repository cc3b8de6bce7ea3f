#pragma once
// Puts a set of verified staged files in place of the installed ones, all or nothing, also when
// the process ends half-way: a journal in the folder tells the next start what to finish or to
// undo (core/install/interrupted_installation.h).

#include <memory>
#include <optional>
#include <vector>

#include "core/fs/file_system.h"
#include "core/install/journal.h"
#include "core/trust/crypto.h"

namespace vi {

struct Replacement {
  Path staged;       // the complete, verified new file; empty to remove the installed one
  Path destination;  // where it belongs; it may not exist yet
};

// A file that could not be put back: its old content is now under `kept`, or, with `kept`
// empty, the new file could not be taken out of a place that was empty before.
struct Unrestored {
  Path destination;
  Path kept;
};

// A replacement that failed; unless `unrestored` names files, everything was put back.
struct ReplacementFailed {
  Path destination;
  std::u16string reason;
  std::vector<Unrestored> unrestored;
};

class ReleaseReplacement {
 public:
  // `folder` ends with a backslash and holds every file given.
  ReleaseReplacement(FileSystem& files, Crypto& crypto, Path folder);
  ReleaseReplacement(const ReleaseReplacement&) = delete;
  ReleaseReplacement& operator=(const ReleaseReplacement&) = delete;
  // A replacement that began but was never applied takes its dated copies and journal away.
  ~ReleaseReplacement();

  // Plans where each old file goes meanwhile and writes the journal, flushed, naming the dated
  // copies that the caller makes next. Nothing is moved yet.
  Status Begin(const std::vector<Replacement>& replacements, std::vector<Path> copies);
  // Moves each old file aside and the staged one into its place, in order, and marks the journal
  // once all are in place; then removes the old files and, once they are gone, the journal.
  // When a step fails, the files already placed are taken out again and every old file goes
  // back, so the folder holds what it held before, staged files included; the dated copies and
  // the journal go. A file that cannot be put back is named in the failure, and the dated copies
  // and the journal then stay: nothing is lost, and the next start tries again.
  std::optional<ReplacementFailed> Apply();

 private:
  // Takes back the first `placed` entries and, when `keptOnly`, the old file of the next one;
  // returns `failed` with what could not be put back.
  ReplacementFailed Undo(std::size_t placed, bool keptOnly, ReplacementFailed failed);
  void RemoveCopiesAndJournal();

  FileSystem& files_;
  Crypto& crypto_;
  const Path folder_;
  const Path journalPath_;
  Journal journal_;
  std::unique_ptr<File> journalFile_;
  bool applied_ = false;
};

}  // namespace vi
