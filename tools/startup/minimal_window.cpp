// The smallest Win32 window program: the yardstick for the installer's start-up time. Built with
// VI_WITH_INSTALLER_CONTROLS, it also has the installer window's controls (installer_controls.cpp).

#include <windows.h>

#ifdef VI_WITH_INSTALLER_CONTROLS
// Creates one top-level window and pumps messages until it is destroyed; the optional controls are
// added while it is still hidden, so they belong to its first paint.
void AddInstallerControls(HINSTANCE instance, HWND window);
#endif

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_CLOSE falls through to DefWindowProcW, which destroys the window; the quit message posted
  // here then ends the loop in wWinMain.
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour passed as a class brush needs the added 1, so that index 0 does not read as no
  // brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"MinimalWindow";
  RegisterClassW(&windowClass);
  const HWND window =
      CreateWindowExW(0, windowClass.lpszClassName, L"Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 629, 387, nullptr, nullptr, instance, nullptr);
#ifdef VI_WITH_INSTALLER_CONTROLS
  AddInstallerControls(instance, window);
#endif
  ShowWindow(window, show);
  // Sends WM_PAINT directly if an update region is pending, before the message loop starts.
  UpdateWindow(window);
  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 on error, so both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
