// The minimal window with the installer window's controls and nothing else of the installer: its
// first paint is the floor that the installer's own start-up work adds to. Built with the
// installer's manifest, so that it gets the same common controls.

#include <windows.h>
// commctrl.h needs windows.h first
#include <commctrl.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

struct Control {
  const wchar_t* windowClass;
  DWORD style;
  RECT bounds;  // left, top, width, height
};

// The installer window's controls in its layout; those without WS_VISIBLE wait hidden.
constexpr Control kControls[] = {
    {WC_STATICW, SS_LEFT | WS_VISIBLE, {29, 74, 34, 14}},
    {WC_BUTTONW, BS_PUSHBUTTON | WS_VISIBLE, {491, 83, 43, 38}},
    {WC_STATICW, SS_RIGHT | WS_VISIBLE, {460, 74, 24, 14}},
    {WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | WS_VISIBLE, {26, 92, 461, 23}},
    {WC_LISTBOXW,
     LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_VISIBLE,
     {26, 124, 584, 141}},
    {WC_BUTTONW, BS_AUTOCHECKBOX | WS_VISIBLE, {32, 290, 250, 17}},
    {WC_BUTTONW, BS_PUSHBUTTON, {288, 289, 35, 35}},
    {WC_BUTTONW, BS_PUSHBUTTON | WS_VISIBLE | WS_DISABLED, {370, 290, 109, 35}},
    {WC_BUTTONW, BS_PUSHBUTTON, {488, 290, 43, 35}},
    {WC_COMBOBOXW, CBS_DROPDOWN | WS_VSCROLL | WS_VISIBLE, {45, 320, 92, 22}},
    {PROGRESS_CLASSW, PBS_MARQUEE, {330, 290, 32, 32}},
    {PROGRESS_CLASSW, PBS_SMOOTH, {150, 333, 200, 12}},
    {WC_STATICW, SS_LEFT, {360, 331, 245, 16}},
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS |
                                                     ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"ControlsWindow";
  RegisterClassW(&windowClass);
  const HWND window =
      CreateWindowExW(0, windowClass.lpszClassName, L"Controls", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 629, 387, nullptr, nullptr, instance, nullptr);
  for (const Control& control : kControls) {
    CreateWindowExW(0, control.windowClass, L"", WS_CHILD | control.style, control.bounds.left,
                    control.bounds.top, control.bounds.right, control.bounds.bottom, window,
                    nullptr, instance, nullptr);
  }
  CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance, nullptr);
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
