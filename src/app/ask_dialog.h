#pragma once
// The ask dialog: a question in markup lines with OK, No and an optional third button.

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace vi {

// Shows the question modal to `owner` in UiLanguage and returns its modal result (kModalOk,
// kModalNo, kModalAbort, or kModalClosed for the close box, system menu or Alt+F4).
int AskDialog(HWND owner, std::u16string_view caption, std::u16string_view message,
              std::u16string_view abortCaption, std::uint8_t mode);

}  // namespace vi
