#pragma once
// A border of two pixels (at 96 dots per inch) between a window's frame and its client area,
// painted in a system colour.

#include <windows.h>

#include <optional>

namespace vi {

// Widens a frame rectangle by the border on every side.
void AddInnerBorder(RECT& frame);

// Handles the non-client messages that size and paint the border; nothing for other messages.
std::optional<LRESULT> HandleInnerBorder(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                         int color);

}  // namespace vi
