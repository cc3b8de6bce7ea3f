/*
 * Compares a file's digest with the one listed under its name in the settings, and words the log
 * line for a failed check.
 */
#include "core/install/file_check.h"

#include "core/text/convert.h"

namespace vi {

DigestCheck CheckDigest(const InstallerSettings& settings, const FileDigest& digest,
                        const Path& file, std::u16string_view name) {
  const auto expected = settings.sha256.find(Utf16ToUtf8(name));
  // Decided before the digest is computed, so an unlisted file is not read.
  if (expected == settings.sha256.end()) return DigestCheck::NotGiven;
  const std::optional<std::string> actual = digest(file);
  if (!actual) return DigestCheck::Unreadable;
  // A plain string comparison: "AB" and "ab" differ, so the settings must hold lower-case hex.
  return *actual == expected->second ? DigestCheck::Match : DigestCheck::Mismatch;
}

std::u16string AuthenticityLine(std::u16string_view name, DigestCheck result) {
  std::u16string_view reason;
  switch (result) {
    case DigestCheck::NotGiven:
      reason = u"keine Prüfsumme in den Einstellungen";
      break;
    case DigestCheck::Unreadable:
      reason = u"Datei fehlt oder ist nicht lesbar";
      break;
    case DigestCheck::Mismatch:
    case DigestCheck::Match:
      reason = u"Prüfsumme stimmt nicht, das Programm wird nicht gestartet";
      break;
  }
  return u"> " + std::u16string(name) + u": " + std::u16string(reason);
}

}  // namespace vi
