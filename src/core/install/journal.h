#pragma once
// The journal an installation keeps in the target folder while it replaces files: which files
// it puts in place, where it keeps the old ones, which dated copies it made, and a mark once
// every file is in place. It lets the next start finish or undo what an ended process left.

#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace vi {

inline constexpr std::u16string_view kJournalFile = u"VeltranoInst.journal";

// Names of files in the target folder, without the folder.
struct JournalEntry {
  std::u16string destination;
  std::u16string staged;  // the new file until it is moved into place
  std::u16string kept;    // the old file once it is moved aside; empty when there was none
  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

struct Journal {
  std::vector<JournalEntry> entries;
  std::vector<std::u16string> copies;  // the dated copies of the configuration files
  // Every line above was written in full: files may have been moved since.
  bool ready = false;
  // Every file was in place: the new release stands.
  bool complete = false;
};

// The journal's lines up to and including its ready mark.
std::string FormatJournal(const Journal& journal);
// What is appended once every file is in place.
inline constexpr std::string_view kJournalCompleteLine = "complete\n";

// The journal as written, up to a last line that the process could not finish. Fails on
// anything else: a journal that cannot be read is never guessed at.
Result<Journal> ParseJournal(std::string_view text);

}  // namespace vi
