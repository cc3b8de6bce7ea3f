#pragma once
// The ask dialog: a question in markup lines with OK, No and an optional third button.

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "core/language/language.h"
#include "core/ui/modal_result.h"

namespace vi {

// Shows the question modal to `owner` in the language and returns the answer.
ModalAnswer AskDialog(HWND owner, Language language, std::u16string_view caption,
                      std::u16string_view message, std::u16string_view abortCaption,
                      std::uint8_t mode);

}  // namespace vi
