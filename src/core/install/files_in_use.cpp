#include "core/install/files_in_use.h"

#include "core/ask/ask_layout.h"

namespace vi {
namespace {

// Drawing codes of a markup line.
constexpr char16_t kBold = 16;
constexpr char16_t kRegular = 17;
constexpr char16_t kFontSize = 3;

struct InUseTexts {
  std::u16string_view caption, inUse, by, hint;
};

constexpr InUseTexts kTexts[] = {
    {u"Datei in Benutzung", u" ist in Benutzung", u" von ",
     u"OK: erneut prüfen - Nein: Installation abbrechen"},
    {u"Fichier utilisé", u" est utilisé", u" par ", u"OK: réessayer - Non: annuler l'installation"},
    {u"File in use", u" is in use", u" by ", u"OK: try again - No: cancel the installation"},
};

}  // namespace

FileInUseQuestion FileInUsePrompt(std::uint8_t language, std::u16string_view name,
                                  const std::vector<std::u16string>& programs) {
  const InUseTexts& texts = kTexts[language < 2 ? language : 2];
  std::u16string message = kBold + std::u16string(name) + kRegular + std::u16string(texts.inUse);
  for (std::size_t i = 0; i < programs.size(); ++i) {
    message += std::u16string(i == 0 ? texts.by : u", ") + programs[i];
  }
  message += FieldSeparator;
  message += kFontSize;
  message += char16_t{8};
  message += texts.hint;
  return {std::u16string(texts.caption), message};
}

bool WaitUntilReplaceable(FileSystem& files, const std::vector<Path>& paths, AskRetry ask) {
  for (const Path& path : paths) {
    while (!files.CanReplace(path)) {
      if (!ask(path, files.ProgramsUsing(path))) return false;
    }
  }
  return true;
}

}  // namespace vi
