#include "ui/process_windows.h"

#include "ui/window_driver.h"

namespace vi::ui {
namespace {

struct Search {
  DWORD processId;
  const wchar_t* className;
  const WindowTest& matches;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (processId == search.processId && IsWindowVisible(window) &&
      std::wstring(className) == search.className && (!search.matches || search.matches(window))) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

}  // namespace

HWND FindProcessWindow(DWORD processId, const wchar_t* className, const WindowTest& matches) {
  Search search{processId, className, matches, nullptr};
  EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForProcessWindow(DWORD processId, const wchar_t* className, DWORD milliseconds,
                          const WindowTest& matches) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    const HWND found = FindProcessWindow(processId, className, matches);
    if (found != nullptr || GetTickCount64() >= deadline) return found;
    Sleep(50);
  }
}

std::wstring MessageBoxText(HWND box) { return Text(GetDlgItem(box, kMessageBoxTextId)); }

void CloseMessageBox(HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }

}  // namespace vi::ui
