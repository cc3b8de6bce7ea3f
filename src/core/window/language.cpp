/*
 * Picks the interface language from the first letter of a language name and serves its captions
 * from one constant table. ApplyLanguage stores the value it is given unchanged, while TextsFor
 * maps 2 and above to the English row, so the table index stays in range.
 */
#include "core/window/language.h"

namespace vi {

std::uint8_t UiLanguage = 0;
std::u16string StopMessage;

namespace {

constexpr std::uint8_t kGerman = 0;
constexpr std::uint8_t kFrench = 1;
constexpr std::uint8_t kEnglish = 2;

// Indexed by language value: the row order must match the constants above.
constexpr LanguageTexts kTexts[] = {
    {u"wohin", u"Desktop Link erstellen", u"Installation ABGEBROCHEN !"},
    {u"Installer où", u"Créer un raccourci sur le bureau", u"Installation ARRETÉE !"},
    {u"where to", u"create Desktop Icon", u"Installation interrupted !"},
};

}  // namespace

std::uint8_t DetectUiLanguage(std::u16string_view languageName) {
  if (languageName.starts_with(u'D')) return kGerman;
  if (languageName.starts_with(u'F')) return kFrench;
  return kEnglish;
}

const LanguageTexts& TextsFor(std::uint8_t language) {
  return kTexts[language <= kFrench ? language : kEnglish];
}

const LanguageTexts& ApplyLanguage(std::uint8_t language) {
  UiLanguage = language;
  const LanguageTexts& texts = TextsFor(language);
  StopMessage = texts.stopMessage;
  return texts;
}

}  // namespace vi
