#include "core/install/interrupted_installation.h"

#include "core/install/journal.h"
#include "core/install/staging.h"

namespace vi {
namespace {

// Puts each entry's old file back and takes out a new file placed where there was none.
// Names each file that could not be put back, with where its old content is.
std::u16string PutBack(FileSystem& files, const Path& folder, const Journal& journal) {
  std::u16string failed;
  for (auto entry = journal.entries.rbegin(); entry != journal.entries.rend(); ++entry) {
    const Path destination = folder + entry->destination;
    const Path kept = folder + entry->kept;
    bool done = true;
    if (!entry->kept.empty()) {
      if (files.Exists(kept)) done = static_cast<bool>(files.Replace(kept, destination));
    } else if (!files.Exists(folder + entry->staged) && files.Exists(destination)) {
      done = files.Remove(destination);  // it was moved there from its staged name
    }
    if (done) continue;
    failed += (failed.empty() ? u"" : u"; ") + entry->destination;
    if (!entry->kept.empty()) failed += u" (alte Datei: " + kept + u")";
  }
  return failed;
}

// Removes the file when it is there; false when it stays.
bool RemoveIfPresent(FileSystem& files, const Path& path) {
  return !files.Exists(path) || files.Remove(path);
}

}  // namespace

Result<Recovery> RecoverInterruptedInstallation(FileSystem& files, const Path& folder) {
  const Path journalPath = folder + std::u16string(kJournalFile);
  std::string text;
  Recovery recovery = Recovery::None;
  switch (files.ReadAtMost(journalPath, 1 << 20, text)) {
    case ReadResult::Missing:
      break;
    case ReadResult::Unreadable:
      return InstallerError(u"Das Journal \"" + journalPath + u"\" ist nicht lesbar.");
    case ReadResult::Ok: {
      const Result<Journal> journal = ParseJournal(text);
      if (!journal)
        return InstallerError(u"Das Journal \"" + journalPath + u"\" ist nicht lesbar.");
      recovery = journal->complete ? Recovery::Completed : Recovery::PutBack;
      if (journal->ready && !journal->complete) {
        const std::u16string failed = PutBack(files, folder, *journal);
        if (!failed.empty()) {
          return InstallerError(
              u"Eine unterbrochene Installation konnte nicht zurückgenommen werden: " + failed);
        }
        for (const std::u16string& copy : journal->copies) RemoveIfPresent(files, folder + copy);
      }
      bool left = false;
      for (const JournalEntry& entry : journal->entries) {
        left |= !RemoveIfPresent(files, folder + entry.staged);
        if (!entry.kept.empty()) left |= !RemoveIfPresent(files, folder + entry.kept);
      }
      if (left || !files.Remove(journalPath)) {
        return InstallerError(u"Die Dateien einer unterbrochenen Installation in \"" + folder +
                              u"\" lassen sich nicht entfernen.");
      }
      break;
    }
  }
  for (const std::u16string& name : files.FileNames(folder)) {
    if (IsTemporaryName(name) && files.Remove(folder + name) && recovery == Recovery::None) {
      recovery = Recovery::PutBack;
    }
  }
  return recovery;
}

}  // namespace vi
