#pragma once
// Conversions between UTF-8 and UTF-16, and decimal numbers as UTF-16 text.

#include <cstdint>
#include <string>
#include <string_view>

namespace vi {

// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

std::u16string Decimal(std::int64_t value);

}  // namespace vi
