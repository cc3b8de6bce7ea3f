#pragma once
// Conversions between UTF-8 and UTF-16, and decimal numbers as UTF-16 text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vi {

// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

std::u16string Decimal(std::int64_t value);

// A message written as UTF-8 and widened where it is used ("Datei fehlt"_w): the program keeps
// its text at about half the size of a UTF-16 literal.
std::u16string operator""_w(const char* utf8, std::size_t size);

}  // namespace vi
