#include "core/language/language.h"

namespace vi {

Language DetectUiLanguage(std::u16string_view languageName) {
  if (languageName.starts_with(u'D')) return Language::German;
  if (languageName.starts_with(u'F')) return Language::French;
  return Language::English;
}

Language LanguageAt(std::intptr_t position) {
  return static_cast<Language>(static_cast<std::uint8_t>(position & 0xFF));
}

}  // namespace vi
