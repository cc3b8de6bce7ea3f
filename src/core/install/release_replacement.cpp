#include "core/install/release_replacement.h"

#include "core/error.h"
#include "core/fs/write_whole.h"
#include "core/install/staging.h"

namespace vi {
namespace {

Status WriteFlushed(File& file, std::string_view text) {
  if (Status written = WriteWhole(file, text); !written) return written;
  return file.Flush();
}

}  // namespace

ReleaseReplacement::ReleaseReplacement(FileSystem& files, Crypto& crypto, Path folder)
    : files_(files),
      crypto_(crypto),
      folder_(std::move(folder)),
      journalPath_(folder_ + std::u16string(kJournalFile)) {}

ReleaseReplacement::~ReleaseReplacement() {
  if (journalFile_ && !applied_) RemoveCopiesAndJournal();
}

Status ReleaseReplacement::Begin(const std::vector<Replacement>& replacements,
                                 std::vector<Path> copies) {
  for (const Replacement& replacement : replacements) {
    JournalEntry& entry = journal_.entries.emplace_back(
        JournalEntry{replacement.destination, replacement.staged, {}});
    if (!files_.Exists(replacement.destination)) continue;
    Result<Path> kept = TemporaryName(crypto_, folder_, kKeptSuffix);
    if (!kept) return kept.error();
    entry.kept = std::move(*kept);
  }
  journal_.copies = std::move(copies);
  Result<std::unique_ptr<File>> file = files_.Create(journalPath_);
  if (!file) return file.error();
  if (Status flushed = WriteFlushed(**file, FormatJournal(journal_, folder_)); !flushed) {
    file->reset();
    files_.Remove(journalPath_);
    return flushed;
  }
  journalFile_ = std::move(*file);
  return {};
}

std::optional<ReplacementFailed> ReleaseReplacement::Apply() {
  applied_ = true;
  const std::vector<JournalEntry>& entries = journal_.entries;
  for (std::size_t step = 0; step < entries.size(); ++step) {
    const JournalEntry& entry = entries[step];
    Status moved;
    if (!entry.kept.empty()) moved = files_.Replace(entry.destination, entry.kept);
    const bool keptOnly = moved && !entry.kept.empty();
    if (moved && !entry.staged.empty()) moved = files_.Replace(entry.staged, entry.destination);
    if (!moved) return Undo(step, keptOnly, {entry.destination, moved.error().message(), {}});
  }
  if (Status marked = WriteFlushed(*journalFile_, kJournalCompleteLine); !marked) {
    return Undo(entries.size(), false, {journalPath_, marked.error().message(), {}});
  }
  journalFile_.reset();
  // The new release stands; the journal goes once nothing of the old one is left.
  bool oldFilesGone = true;
  for (const JournalEntry& entry : entries) {
    if (!entry.kept.empty() && !files_.Remove(entry.kept)) oldFilesGone = false;
  }
  if (oldFilesGone) files_.Remove(journalPath_);
  return std::nullopt;
}

ReplacementFailed ReleaseReplacement::Undo(std::size_t placed, bool keptOnly,
                                           ReplacementFailed failed) {
  const std::vector<JournalEntry>& entries = journal_.entries;
  const auto putBack = [&](const JournalEntry& entry) {
    if (!files_.Replace(entry.kept, entry.destination)) {
      failed.unrestored.push_back({entry.destination, entry.kept});
    }
  };
  if (keptOnly) putBack(entries[placed]);
  for (std::size_t step = placed; step-- > 0;) {
    const JournalEntry& entry = entries[step];
    const Status takenOut =
        entry.staged.empty() ? Status() : files_.Replace(entry.destination, entry.staged);
    if (!entry.kept.empty()) {
      putBack(entry);
    } else if (!takenOut) {
      failed.unrestored.push_back({entry.destination, {}});
    }
  }
  journalFile_.reset();
  if (failed.unrestored.empty()) RemoveCopiesAndJournal();
  return failed;
}

void ReleaseReplacement::RemoveCopiesAndJournal() {
  journalFile_.reset();
  for (const Path& copy : journal_.copies) files_.Remove(copy);
  files_.Remove(journalPath_);
}

}  // namespace vi
