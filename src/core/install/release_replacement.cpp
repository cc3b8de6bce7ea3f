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
    : files_(files), crypto_(crypto), folder_(std::move(folder)) {}

ReleaseReplacement::~ReleaseReplacement() {
  if (journalFile_ && !applied_) RemoveCopiesAndJournal();
}

Status ReleaseReplacement::Begin(const std::vector<Replacement>& replacements,
                                 const std::vector<Path>& copies) {
  for (const Replacement& replacement : replacements) {
    JournalEntry& entry =
        journal_.entries.emplace_back(JournalEntry{replacement.destination.substr(folder_.size()),
                                                   replacement.staged.substr(folder_.size()),
                                                   {}});
    if (!files_.Exists(replacement.destination)) continue;
    Result<Path> kept = TemporaryName(crypto_, folder_, kKeptSuffix);
    if (!kept) return kept.error();
    entry.kept = kept->substr(folder_.size());
  }
  for (const Path& copy : copies) journal_.copies.push_back(copy.substr(folder_.size()));
  const Path journal = InFolder(std::u16string(kJournalFile));
  Result<std::unique_ptr<File>> file = files_.Create(journal);
  if (!file) return file.error();
  if (Status flushed = WriteFlushed(**file, FormatJournal(journal_)); !flushed) {
    file->reset();
    files_.Remove(journal);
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
    const Path destination = InFolder(entry.destination);
    Status moved;
    if (!entry.kept.empty()) moved = files_.Replace(destination, InFolder(entry.kept));
    const bool keptOnly = moved && !entry.kept.empty();
    if (moved) moved = files_.Replace(InFolder(entry.staged), destination);
    if (!moved) {
      ReplacementFailed failed{destination, moved.error().message(), {}};
      Undo(step, keptOnly, failed);
      return failed;
    }
  }
  if (Status marked = WriteFlushed(*journalFile_, kJournalCompleteLine); !marked) {
    ReplacementFailed failed{InFolder(std::u16string(kJournalFile)), marked.error().message(), {}};
    Undo(entries.size(), false, failed);
    return failed;
  }
  journalFile_.reset();
  // The new release stands; the journal goes once nothing of the old one is left.
  bool oldFilesGone = true;
  for (const JournalEntry& entry : entries) {
    if (!entry.kept.empty() && !files_.Remove(InFolder(entry.kept))) oldFilesGone = false;
  }
  if (oldFilesGone) files_.Remove(InFolder(std::u16string(kJournalFile)));
  return std::nullopt;
}

void ReleaseReplacement::Undo(std::size_t placed, bool keptOnly, ReplacementFailed& failed) {
  const std::vector<JournalEntry>& entries = journal_.entries;
  const auto putBack = [&](const JournalEntry& entry) {
    const Path destination = InFolder(entry.destination);
    if (entry.kept.empty()) return;
    if (!files_.Replace(InFolder(entry.kept), destination)) {
      failed.unrestored.push_back({destination, InFolder(entry.kept)});
    }
  };
  if (keptOnly) putBack(entries[placed]);
  for (std::size_t step = placed; step-- > 0;) {
    const JournalEntry& entry = entries[step];
    const Path destination = InFolder(entry.destination);
    const bool takenOut = static_cast<bool>(files_.Replace(destination, InFolder(entry.staged)));
    if (entry.kept.empty()) {
      if (!takenOut) failed.unrestored.push_back({destination, {}});
    } else {
      putBack(entry);
    }
  }
  journalFile_.reset();
  if (failed.unrestored.empty()) RemoveCopiesAndJournal();
}

void ReleaseReplacement::RemoveCopiesAndJournal() {
  journalFile_.reset();
  for (const std::u16string& copy : journal_.copies) files_.Remove(InFolder(copy));
  files_.Remove(InFolder(std::u16string(kJournalFile)));
}

}  // namespace vi
