#include "ui/process_windows.h"

#include "ui/window_driver.h"

namespace vi::ui {
namespace {

struct Search {
  DWORD processId;           // 0: any process
  const wchar_t* className;  // null: any class
  const WindowTest& matches;
  bool all;  // counts every window that matches, rather than stopping at the first
  HWND found = nullptr;
  int count = 0;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if ((search.processId == 0 || processId == search.processId) && IsWindowVisible(window) &&
      (search.className == nullptr || std::wstring(className) == search.className) &&
      (!search.matches || search.matches(window))) {
    search.found = window;
    ++search.count;
    return search.all;
  }
  return TRUE;
}

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

}  // namespace

HWND FindProcessWindow(DWORD processId, const wchar_t* className, const WindowTest& matches) {
  Search search{processId, className, matches, false};
  EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int VisibleWindows(DWORD processId, const wchar_t* className) {
  Search search{processId, className, {}, true};
  EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.count;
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
