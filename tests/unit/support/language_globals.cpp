// The interface language's globals for the unit tests, until the language module defines them.

#include <cstdint>
#include <string>

namespace vi {

std::uint8_t UiLanguage = 2;
std::u16string StopMessage;

}  // namespace vi
