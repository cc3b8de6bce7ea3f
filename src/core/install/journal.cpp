#include "core/install/journal.h"

#include "core/install/install_files.h"
#include "core/install/staging.h"
#include "core/text/convert.h"
#include "core/text/lines.h"

namespace vi {
namespace {

constexpr std::string_view kHeader = "VeltranoInst journal 1\n";
constexpr std::string_view kFile = "file|";
constexpr std::string_view kCopy = "copy|";
constexpr std::string_view kReady = "ready";
constexpr std::string_view kComplete = "complete";

InstallerError Unreadable() { return InstallerError("Das Journal ist nicht lesbar."_w); }

// Cuts the next field, up to a "|" or the end, off `fields`.
std::u16string TakeField(std::string_view& fields) {
  const std::size_t end = fields.find('|');
  const std::string_view field = fields.substr(0, end);
  fields.remove_prefix(end == std::string_view::npos ? fields.size() : end + 1);
  return Utf8ToUtf16(field);
}

// The name of a file in the folder, then the line's end or separator.
void AppendName(std::string& text, const Path& path, std::size_t folderLength, char end) {
  text.append(Utf16ToUtf8(std::u16string_view(path).substr(folderLength))).push_back(end);
}

}  // namespace

std::string FormatJournal(const Journal& journal, const Path& folder) {
  std::string text(kHeader);
  const std::size_t folderLength = folder.size();
  for (const JournalEntry& entry : journal.entries) {
    text.append(kFile);
    AppendName(text, entry.destination, folderLength, '|');
    AppendName(text, entry.staged, std::min(folderLength, entry.staged.size()), '|');
    AppendName(text, entry.kept, std::min(folderLength, entry.kept.size()), '\n');
  }
  for (const Path& copy : journal.copies) {
    text.append(kCopy);
    AppendName(text, copy, folderLength, '\n');
  }
  return text.append(kReady).append(1, '\n');
}

Result<Journal> ParseJournal(std::string_view text, const Path& folder) {
  // A last line without its line end is one the process did not finish writing.
  text = text.substr(0, text.rfind('\n') + 1);
  Journal journal;
  if (text.empty()) return journal;
  if (!text.starts_with(kHeader)) return Unreadable();
  text.remove_prefix(kHeader.size());
  const auto inFolder = [&](const std::u16string& name) {
    return name.empty() ? name : folder + name;
  };
  while (!text.empty()) {
    std::string_view line = TakeLine(text);
    if (journal.ready) {
      if (line != kComplete || journal.complete) return Unreadable();
      journal.complete = true;
    } else if (line == kReady) {
      journal.ready = true;
    } else if (line.starts_with(kFile)) {
      line.remove_prefix(kFile.size());
      const std::u16string destination = TakeField(line);
      const std::u16string staged = TakeField(line);
      const std::u16string kept = TakeField(line);
      // A file that is removed has no new one; a dated copy is removed with the settings.
      if (!line.empty() || !(IsInstalledFileName(destination) || IsDatedCopyName(destination)) ||
          !(staged.empty() ? IsTemporaryName(kept) : IsTemporaryName(staged)) ||
          !(kept.empty() || IsTemporaryName(kept))) {
        return Unreadable();
      }
      journal.entries.push_back({inFolder(destination), inFolder(staged), inFolder(kept)});
    } else if (line.starts_with(kCopy)) {
      const std::u16string copy = Utf8ToUtf16(line.substr(kCopy.size()));
      if (!IsDatedCopyName(copy)) return Unreadable();
      journal.copies.push_back(inFolder(copy));
    } else {
      return Unreadable();
    }
  }
  return journal;
}

}  // namespace vi
