#pragma once
// Where the installer window's controls sit: the designed bounds at 96 dots per inch, the two
// panels docked to the top (121 high) and the bottom (80 high), and what each control does when
// the window is resized.

#include <windows.h>

#include "app/toolkit/scaled.h"

namespace vi {

class TinstallForm;

// The create-icons button's hint and its name for screen readers.
inline constexpr wchar_t kCreateIconsHint[] = L"create Icons";

// The designed client area, scaled.
SIZE DesignedClientSize();

// Creates the controls as children of the window, in keyboard order, with their fonts.
void CreateControls(TinstallForm& form, HWND window, HFONT font, HFONT listFont);

// Places every control for the window's current client area. Labels that size themselves keep
// their current size.
void LayoutControls(TinstallForm& form, HWND window);

}  // namespace vi
