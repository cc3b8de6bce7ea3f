#pragma once
// The interface language: German (0), French (1) or English (2 and any other value).

#include <cstdint>
#include <string>
#include <string_view>

namespace vi {

// Read by every text that depends on the language; written only by ApplyLanguage.
extern std::uint8_t UiLanguage;
// Shown when a run ends without success; filled by ApplyLanguage.
extern std::u16string StopMessage;

// The language from the name of the user's interface language: only its first character counts.
std::uint8_t DetectUiLanguage(std::u16string_view languageName);

struct LanguageTexts {
  std::u16string_view whereTo;      // Label0
  std::u16string_view desktopIcon;  // desktopCb
  std::u16string_view stopMessage;
};

const LanguageTexts& TextsFor(std::uint8_t language);

// Sets UiLanguage and StopMessage; returns the captions the window shows for the language.
const LanguageTexts& ApplyLanguage(std::uint8_t language);

// The entries of the language box; an entry's position is its language value.
inline constexpr std::u16string_view kLanguageNames[] = {u"Deutsch", u"Français", u"English"};

}  // namespace vi
