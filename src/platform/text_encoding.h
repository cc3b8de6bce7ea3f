#pragma once
// The system's ANSI code page, in which the program writes its text files.

#include <string>
#include <string_view>

namespace vi {

// The text in the ANSI code page; a character the code page lacks becomes "?".
std::string ToAnsiCodePage(std::u16string_view text);

}  // namespace vi
