#pragma once
// How the ask dialog arranges one question: the caption variant for the interface language, the
// message lines, and the buttons by a mode number.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/language/language.h"

namespace vi {

// Separates the caption variants (German|French|English) and the lines of a message.
inline constexpr char16_t FieldSeparator = u'|';

// Texts handed to the dialog are cut to this many units, its abort caption to kMaxAbortCaption.
inline constexpr std::size_t kMaxShortText = 255;
inline constexpr std::size_t kMaxAbortCaption = 50;

// A message of the question line and, below it in 8-point type, the hint to the answers.
std::u16string QuestionWithHint(std::u16string_view question, std::u16string_view hint);

// Cuts the first field off `text` and returns it; without a separator the whole text is the
// field and `text` becomes empty.
std::u16string SplitFirstField(std::u16string& text);

enum class AskFocus { Ok, No, List };

struct AskButtonPlace {
  int left;
  bool visible;
};

struct AskLayout {
  std::u16string caption;
  std::vector<std::u16string> lines;  // markup lines, at least one
  AskButtonPlace ok{100, true};
  AskButtonPlace no{293, true};
  AskButtonPlace abort{182, false};
  std::u16string abortCaption;
  std::u16string noCaption;  // "&Nein" marks N as the access key
  bool noIsCancel = true;    // Esc presses No
  AskFocus focus = AskFocus::Ok;
};

// The layout of a question. Caption: the first variant, the second in French when it is not
// empty, everything after the second separator in English when that is not empty. The No
// button's caption follows the language; a value outside the three keeps the German ones.
// The message gives one line per field (an empty message one empty line; a final separator no
// empty last line). Mode 0: OK, No and Esc for No, focus on OK; 4: the same, focus on No; any
// other mode: no Esc button and focus on the list; 2 and more move OK to the right of No's
// place, 2 moves the third button left of it, other modes hide No. A non-empty abort caption
// shows the third button.
AskLayout LayOutAsk(std::u16string_view caption, std::u16string_view message,
                    std::u16string_view abortCaption, std::uint8_t mode, Language language);

}  // namespace vi
