#pragma once
// Where Win32 calls into the program (window procedures, dialog procedures, thread entries,
// wWinMain), an error must not cross back into the system: it is shown in the default error box
// and the program goes on.

#include <string_view>

namespace vi {

// Shows the message in a modal box with an error icon, an OK button and the application title.
void ShowErrorBox(std::u16string_view message) noexcept;

// Shows the exception being handled; call it only inside a catch block.
void ShowCurrentException() noexcept;

// Runs `body` and returns its result; when it throws, shows the error and returns `fallback`.
template <typename Body, typename Result>
Result CatchAtBoundary(Body&& body, Result fallback) noexcept {
  try {
    return body();
  } catch (...) {
    ShowCurrentException();
    return fallback;
  }
}

}  // namespace vi
