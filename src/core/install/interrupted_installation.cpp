#include "core/install/interrupted_installation.h"
#include "core/text/convert.h"

#include "core/install/journal.h"
#include "core/install/staging.h"

namespace vi {
namespace {

// Puts each entry's old file back and takes out a new file placed where there was none.
// Names each file that could not be put back, with where its old content is.
std::u16string PutBack(FileSystem& files, const Journal& journal, std::size_t folderLength) {
  std::u16string failed;
  for (auto entry = journal.entries.rbegin(); entry != journal.entries.rend(); ++entry) {
    bool done = true;
    if (!entry->kept.empty()) {
      if (files.Exists(entry->kept)) {
        done = static_cast<bool>(files.Replace(entry->kept, entry->destination));
      }
    } else if (!files.Exists(entry->staged) && files.Exists(entry->destination)) {
      done = files.Remove(entry->destination);  // it was moved there from its staged name
    }
    if (done) continue;
    if (!failed.empty()) failed += u"; ";
    failed.append(entry->destination, folderLength);
    if (!entry->kept.empty()) failed.append(" (alte Datei: "_w).append(entry->kept).append(u")");
  }
  return failed;
}

InstallerError UnreadableJournal(const Path& journalPath) {
  return InstallerError("Das Journal \""_w + journalPath + "\" ist nicht lesbar."_w);
}

// Removes the file when it is there; false when it stays.
bool RemoveIfPresent(FileSystem& files, const Path& path) {
  return path.empty() || !files.Exists(path) || files.Remove(path);
}

// Finishes or undoes what the journal names, then removes it.
Result<Recovery> FollowJournal(FileSystem& files, const Path& folder, const Path& journalPath,
                               std::string_view text) {
  const Result<Journal> journal = ParseJournal(text, folder);
  if (!journal) return UnreadableJournal(journalPath);
  if (journal->ready && !journal->complete) {
    const std::u16string failed = PutBack(files, *journal, folder.size());
    if (!failed.empty()) {
      return InstallerError(
          "Eine unterbrochene Installation konnte nicht zurückgenommen werden: "_w + failed);
    }
    for (const Path& copy : journal->copies) RemoveIfPresent(files, copy);
  }
  bool left = false;
  for (const JournalEntry& entry : journal->entries) {
    left |= !RemoveIfPresent(files, entry.staged);
    left |= !RemoveIfPresent(files, entry.kept);
  }
  if (left || !files.Remove(journalPath)) {
    return InstallerError("Die Dateien einer unterbrochenen Installation in \""_w + folder +
                          "\" lassen sich nicht entfernen."_w);
  }
  return journal->complete ? Recovery::Completed : Recovery::PutBack;
}

}  // namespace

Result<Recovery> RecoverInterruptedInstallation(FileSystem& files, const Path& folder) {
  const Path journalPath = folder + std::u16string(kJournalFile);
  std::string text;
  Recovery recovery = Recovery::None;
  // A journal names a handful of files; a longer one is not ours to follow.
  constexpr std::size_t kLongestJournal = 64 * 1024;
  const ReadResult read = files.ReadAtMost(journalPath, kLongestJournal + 1, text);
  if (read == ReadResult::Unreadable || text.size() > kLongestJournal) {
    return UnreadableJournal(journalPath);
  }
  if (read == ReadResult::Ok) {
    Result<Recovery> followed = FollowJournal(files, folder, journalPath, text);
    if (!followed) return followed;
    recovery = *followed;
  }
  for (const std::u16string& name : files.FileNames(folder)) {
    if (IsTemporaryName(name) && files.Remove(folder + name) && recovery == Recovery::None) {
      recovery = Recovery::PutBack;
    }
  }
  return recovery;
}

}  // namespace vi
