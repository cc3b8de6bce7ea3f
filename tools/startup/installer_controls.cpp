// The installer window's controls, added to the minimal window when it is built as the floor under
// the installer's start-up (VI_WITH_INSTALLER_CONTROLS): nothing else of the installer. Built with
// the installer's manifest, so that it gets the same common controls.

#include <windows.h>
// commctrl.h needs windows.h first
#include <commctrl.h>

namespace {

struct Control {
  const wchar_t* windowClass;
  DWORD style;
  int left, top, width, height;
};

// The installer window's controls in its layout; those without WS_VISIBLE wait hidden.
constexpr Control kControls[] = {
    {WC_STATICW, SS_LEFT | WS_VISIBLE, 29, 74, 34, 14},
    {WC_BUTTONW, BS_PUSHBUTTON | WS_VISIBLE, 491, 83, 43, 38},
    {WC_STATICW, SS_RIGHT | WS_VISIBLE, 460, 74, 24, 14},
    {WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | WS_VISIBLE, 26, 92, 461, 23},
    {WC_LISTBOXW,
     LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_VISIBLE, 26, 124,
     584, 141},
    {WC_BUTTONW, BS_AUTOCHECKBOX | WS_VISIBLE, 32, 290, 250, 17},
    {WC_BUTTONW, BS_PUSHBUTTON, 288, 289, 35, 35},
    {WC_BUTTONW, BS_PUSHBUTTON | WS_VISIBLE | WS_DISABLED, 370, 290, 109, 35},
    {WC_BUTTONW, BS_PUSHBUTTON, 488, 290, 43, 35},
    {WC_COMBOBOXW, CBS_DROPDOWN | WS_VSCROLL | WS_VISIBLE, 45, 320, 92, 22},
    {PROGRESS_CLASSW, PBS_MARQUEE, 330, 290, 32, 32},
    {PROGRESS_CLASSW, PBS_SMOOTH, 150, 333, 200, 12},
    {WC_STATICW, SS_LEFT, 360, 331, 245, 16},
};

}  // namespace

void AddInstallerControls(HINSTANCE instance, HWND window) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS |
                                                     ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  for (const Control& control : kControls) {
    CreateWindowExW(0, control.windowClass, L"", WS_CHILD | control.style, control.left,
                    control.top, control.width, control.height, window, nullptr, instance, nullptr);
  }
  CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance, nullptr);
}
