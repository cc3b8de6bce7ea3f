#include "core/session/command_line_help.h"

#include "core/language/catalogue.h"

namespace vi {

std::u16string CommandLineHelp(Language language) {
  return std::u16string(TextOf(language, Text::CommandLineHelp));
}

std::u16string RejectedSwitchText(Language language, std::u16string_view switchText) {
  return std::u16string(TextOf(language, Text::RejectedSwitch)) + std::u16string(switchText) +
         u"\n\n" + CommandLineHelp(language);
}

}  // namespace vi
