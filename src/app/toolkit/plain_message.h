#pragma once
// Message boxes with the application title as caption.

#include <windows.h>

#include <string_view>

namespace vi {

// Shows the text in a box of `style` modal to `owner` and returns the button pressed. The text
// goes into the run's log; in the unattended modes nothing is shown and `unattendedAnswer` is
// returned.
int ShowTitledMessage(HWND owner, std::u16string_view text, UINT style,
                      int unattendedAnswer = IDOK);

// The simple message box: the text and an OK button, modal to the active window; returns when the
// user has closed the box.
void ShowPlainMessage(std::u16string_view text);

}  // namespace vi
