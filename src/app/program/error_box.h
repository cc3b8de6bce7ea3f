#pragma once
// How the program shows a failure: in the default error box, after which it goes on, or, for a
// failure it cannot go on after, before it ends.

#include <string_view>

namespace vi {

// Shows the message in a modal box with an error icon, an OK button and the application title.
void ShowErrorBox(std::u16string_view message);

// Shows the message as ShowErrorBox does and ends the process with the exit code of a failed
// run: for the failures no window can go on after (a window or control that cannot be made).
[[noreturn]] void EndWithError(std::u16string_view message);

}  // namespace vi
