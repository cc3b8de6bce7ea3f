#include "core/install/journal.h"

#include "core/install/install_files.h"
#include "core/install/staging.h"
#include "core/text/convert.h"
#include "core/text/lines.h"

namespace vi {
namespace {

constexpr std::string_view kHeader = "VeltranoInst journal 1";
constexpr std::string_view kFile = "file|";
constexpr std::string_view kCopy = "copy|";
constexpr std::string_view kReady = "ready";
constexpr std::string_view kComplete = "complete";

InstallerError Unreadable() { return InstallerError(u"Das Journal ist nicht lesbar."); }

// A dated copy's name: a configuration file's base name, a blank and a stamp, ".txt".
bool IsDatedCopyName(std::u16string_view name) {
  for (const InstallFile& file : kInstallFiles) {
    if (!file.backupName.empty() && name.starts_with(file.backupName) &&
        name.substr(file.backupName.size()).starts_with(u' ') && name.ends_with(u".txt") &&
        name.find_first_of(u"\\/:") == std::u16string_view::npos) {
      return true;
    }
  }
  return false;
}

bool IsEntry(const JournalEntry& entry) {
  return IsInstalledFileName(entry.destination) && IsTemporaryName(entry.staged) &&
         (entry.kept.empty() || IsTemporaryName(entry.kept));
}

// Cuts the next field, up to a "|" or the end, off `fields`.
std::u16string TakeField(std::string_view& fields) {
  const std::size_t end = fields.find('|');
  const std::string_view field = fields.substr(0, end);
  fields.remove_prefix(end == std::string_view::npos ? fields.size() : end + 1);
  return Utf8ToUtf16(field);
}

}  // namespace

std::string FormatJournal(const Journal& journal) {
  std::string text(kHeader);
  text += '\n';
  for (const JournalEntry& entry : journal.entries) {
    text += std::string(kFile) + Utf16ToUtf8(entry.destination) + '|' + Utf16ToUtf8(entry.staged) +
            '|' + Utf16ToUtf8(entry.kept) + '\n';
  }
  for (const std::u16string& copy : journal.copies) {
    text += std::string(kCopy) + Utf16ToUtf8(copy) + '\n';
  }
  return text + std::string(kReady) + '\n';
}

Result<Journal> ParseJournal(std::string_view text) {
  // A last line without its line end is one the process did not finish writing.
  text = text.substr(0, text.rfind('\n') + 1);
  Journal journal;
  if (text.empty()) return journal;
  if (TakeLine(text) != kHeader) return Unreadable();
  while (!text.empty()) {
    std::string_view line = TakeLine(text);
    if (journal.ready) {
      if (line != kComplete || journal.complete) return Unreadable();
      journal.complete = true;
    } else if (line == kReady) {
      journal.ready = true;
    } else if (line.starts_with(kFile)) {
      line.remove_prefix(kFile.size());
      JournalEntry entry{TakeField(line), TakeField(line), TakeField(line)};
      if (!line.empty() || !IsEntry(entry)) return Unreadable();
      journal.entries.push_back(std::move(entry));
    } else if (line.starts_with(kCopy)) {
      std::u16string copy = Utf8ToUtf16(line.substr(kCopy.size()));
      if (!IsDatedCopyName(copy)) return Unreadable();
      journal.copies.push_back(std::move(copy));
    } else {
      return Unreadable();
    }
  }
  return journal;
}

}  // namespace vi
