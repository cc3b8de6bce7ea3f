#pragma once
// The message box that lists the command line's switches.

#include <string>
#include <string_view>

#include "core/language/language.h"

namespace vi {

// The switches and the exit codes, in the interface language.
std::u16string CommandLineHelp(Language language);

// The rejected switch named first, then the help.
std::u16string RejectedSwitchText(Language language, std::u16string_view switchText);

}  // namespace vi
