#include "platform/text_encoding.h"

namespace vi {
namespace {

// Windows-1252 stands in for the ANSI code page: Latin-1 plus these characters at 0x80..0x9F
// (0 where the code page has none).
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ToWindows1252(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == unit) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string ToAnsiCodePage(std::u16string_view text) {
  std::string ansi;
  ansi.reserve(text.size());
  for (const char16_t unit : text) ansi.push_back(ToWindows1252(unit));
  return ansi;
}

}  // namespace vi
