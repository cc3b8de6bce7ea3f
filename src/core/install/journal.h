#pragma once
// The journal an installation keeps in the target folder while it replaces files: which files
// it puts in place, where it keeps the old ones, which dated copies it made, and a mark once
// every file is in place. It lets the next start finish or undo what an ended process left.

#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/fs/file_system.h"

namespace vi {

inline constexpr std::u16string_view kJournalFile = u"VeltranoInst.journal";

// Files in the target folder; the journal names them without the folder.
struct JournalEntry {
  Path destination;
  Path staged;  // the new file until it is moved into place; empty when the file is removed
  Path kept;    // the old file once it is moved aside; empty when there was none
  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

struct Journal {
  std::vector<JournalEntry> entries;
  std::vector<Path> copies;  // the dated copies of the configuration files
  // Every line above was written in full: files may have been moved since.
  bool ready = false;
  // Every file was in place: the new release stands.
  bool complete = false;
};

// The journal's lines up to and including its ready mark; every file is in `folder`, which ends
// with a backslash.
std::string FormatJournal(const Journal& journal, const Path& folder);
// What is appended once every file is in place.
inline constexpr std::string_view kJournalCompleteLine = "complete\n";

// The journal as written, up to a last line that the process could not finish. Fails on
// anything else: a journal that cannot be read is never guessed at.
// The files are in `folder`.
Result<Journal> ParseJournal(std::string_view text, const Path& folder);

}  // namespace vi
