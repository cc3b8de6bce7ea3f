#pragma once
// The message box that lists the command line's switches.

#include <cstdint>
#include <string>
#include <string_view>

namespace vi {

// The switches and the exit codes, in the interface language.
std::u16string CommandLineHelp(std::uint8_t language);

// The rejected switch named first, then the help.
std::u16string RejectedSwitchText(std::uint8_t language, std::u16string_view switchText);

}  // namespace vi
