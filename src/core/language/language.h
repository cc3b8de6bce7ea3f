#pragma once
// The interface language: German, French or English, as the language box lists them.

#include <cstdint>
#include <string_view>

namespace vi {

// The value is the language box's position. A value outside the three (a click while nothing
// is selected gives 255) reads as English in the catalogue; the ask dialog keeps its designed
// German captions for it.
enum class Language : std::uint8_t { German = 0, French = 1, English = 2 };

// The entries of the language box; an entry's position is its language value.
inline constexpr std::u16string_view kLanguageNames[] = {u"Deutsch", u"Français", u"English"};

// The language from the name of the user's interface language: only its first character counts.
Language DetectUiLanguage(std::u16string_view languageName);

// The language of a position of the language box, cut to its low 8 bits.
Language LanguageAt(std::intptr_t position);

// The language box's position of the language.
inline int PositionOf(Language language) { return static_cast<int>(language); }

}  // namespace vi
