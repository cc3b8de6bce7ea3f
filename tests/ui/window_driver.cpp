/*
 * Each read or action becomes window messages or window queries that also work across process
 * boundaries. Messages pass through Send, so a hung window ends in an exception instead of a
 * hanging test; Text, ListLines and Notify build on it. Layout checks compare BoundsInParent, in
 * real pixels, with ScaledBounds, which converts the design's figures.
 */
#include "ui/window_driver.h"

#include <stdexcept>

namespace vi::ui {

LRESULT Send(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR result = 0;
  // Zero means a timeout or a failure, such as a window that is gone; the answer itself arrives in
  // result.
  if (!SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result)) {
    throw std::runtime_error("the window did not answer a message in time");
  }
  return static_cast<LRESULT>(result);
}

std::wstring Text(HWND window) {
  // One more than the reported length, for the terminating null that WM_GETTEXT writes; the resize
  // below cuts it off again.
  std::wstring text(static_cast<std::size_t>(Send(window, WM_GETTEXTLENGTH)) + 1, L'\0');
  const LRESULT copied =
      Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

std::vector<std::wstring> ListLines(HWND list) {
  std::vector<std::wstring> lines;
  const LRESULT count = Send(list, LB_GETCOUNT);
  for (LRESULT index = 0; index < count; ++index) {
    std::wstring line(static_cast<std::size_t>(Send(list, LB_GETTEXTLEN, index)) + 1, L'\0');
    const LRESULT copied = Send(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<std::size_t>(copied));
    lines.push_back(line);
  }
  return lines;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  // The condition is tested at least once, even with a limit of 0.
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
  return true;
}

// Looks at the control's own style bit, so a control counts as shown even while its parent is
// hidden.
bool IsShown(HWND control) { return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

void PrintTo(const Box& box, std::ostream* out) {
  *out << "{" << box.left << ", " << box.top << ", " << box.width << ", " << box.height << "}";
}

int Scaled(int pixels) {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // MulDiv rounds to the nearest: at 120 dpi, 31 becomes 39 (38.75) and 5 becomes 6 (6.25).
  return MulDiv(pixels, dpi, 96);
}

Box ScaledBounds(Box bounds) {
  return {Scaled(bounds.left), Scaled(bounds.top), Scaled(bounds.width), Scaled(bounds.height)};
}

Box BoundsInParent(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void Notify(HWND control, WORD notification) {
  const WPARAM wparam = MAKEWPARAM(GetDlgCtrlID(control), notification);
  Send(GetParent(control), WM_COMMAND, wparam, reinterpret_cast<LPARAM>(control));
}

}  // namespace vi::ui
