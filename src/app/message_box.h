#pragma once
// Every message box of the installer goes through here: its text goes into the run's log, and
// in the unattended modes the box is not shown at all.

#include <windows.h>

#include <string_view>

namespace vi {

// Shows the text with the application title as caption and returns the button pressed; in
// the unattended modes returns `unattendedAnswer` without showing anything.
int ShowMessageBox(HWND owner, std::u16string_view text, UINT style, int unattendedAnswer = IDOK);

}  // namespace vi
