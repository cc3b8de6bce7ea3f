#pragma once
// What the default error box shows.

#include <string>
#include <string_view>

namespace vi {

// The message with a full stop appended when its last character sorts after "." (a letter or a
// digit, say); unchanged when it ends in ".", a blank, a line break or "!".
std::u16string ErrorBoxText(std::u16string_view message);

// The application title: the program file's name up to its first dot ("VeltranoInst").
std::u16string ApplicationTitle(std::u16string_view programPath);

}  // namespace vi
