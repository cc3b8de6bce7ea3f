#pragma once
// Top-level windows of a process found by their class, and the message boxes it shows.

#include <windows.h>

#include <string>

namespace vi::ui {

// A visible top-level window of that class in the process, waited for at most `milliseconds`;
// null when none came.
HWND WaitForProcessWindow(DWORD processId, const wchar_t* className, DWORD milliseconds);

// The text of a message box.
std::wstring MessageBoxText(HWND box);

// Presses a message box's OK button.
void CloseMessageBox(HWND box);

// The window class name of a message box.
inline constexpr wchar_t kMessageBoxClass[] = L"#32770";

}  // namespace vi::ui
