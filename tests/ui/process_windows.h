#pragma once
// Top-level windows of a process found by their class, and the message boxes it shows.

#include <windows.h>

#include <functional>
#include <string>

namespace vi::ui {

using WindowTest = std::function<bool(HWND)>;

// A visible top-level window of that class in the process that `matches` accepts (any, without
// it); null when there is none.
HWND FindProcessWindow(DWORD processId, const wchar_t* className, const WindowTest& matches = {});

// The same, waited for at most `milliseconds`.
HWND WaitForProcessWindow(DWORD processId, const wchar_t* className, DWORD milliseconds,
                          const WindowTest& matches = {});

// How many visible top-level windows the process has (any process for 0), of the class when one
// is given.
int VisibleWindows(DWORD processId, const wchar_t* className = nullptr);

// The text of a message box.
std::wstring MessageBoxText(HWND box);

// Presses a message box's OK button.
void CloseMessageBox(HWND box);

// The window class name of a message box.
inline constexpr wchar_t kMessageBoxClass[] = L"#32770";

}  // namespace vi::ui
