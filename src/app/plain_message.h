#pragma once
// The simple message box: the text and an OK button, with the application title as caption.

#include <string_view>

namespace vi {

// Shows the text modal to the active window and returns when the user has closed the box.
void ShowPlainMessage(std::u16string_view text);

}  // namespace vi
