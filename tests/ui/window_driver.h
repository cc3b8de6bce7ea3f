#pragma once
// Reads and drives another process's window by window messages, each bounded in time.

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vi::ui {

// Sends a message and waits at most a few seconds for the answer; throws when none comes.
LRESULT Send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);

std::wstring Text(HWND window);
std::vector<std::wstring> ListLines(HWND list);
bool IsShown(HWND control);
// The window that has the keyboard focus in the thread that owns `window`.
HWND FocusOf(HWND window);
// True once `condition` holds, false when it did not within `milliseconds`.
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds = 10000);

// Left, top, width and height in pixels.
struct Box {
  int left, top, width, height;
  bool operator==(const Box&) const = default;
};
void PrintTo(const Box& box, std::ostream* out);

// Pixels of the design (at 96 dpi) in the screen's pixels, as the program scales its layout.
int Scaled(int pixels);
Box ScaledBounds(Box bounds);

// A control's place in its parent's client area.
Box BoundsInParent(HWND control);

// What a control tells its parent when the user acts on it.
void Notify(HWND control, WORD notification);

}  // namespace vi::ui
