/*
 * Converts UTF-16 text to the system's ANSI code page, measuring first and filling second.
 */
#include "platform/text_encoding.h"

#include <windows.h>

namespace vi {

std::string ToAnsiCodePage(std::u16string_view text) {
  // WideCharToMultiByte fails on a length of zero, so empty text never reaches it.
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int units = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_ACP, 0, wide, units, nullptr, 0, nullptr, nullptr);
  std::string ansi(size, '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, units, ansi.data(), size, nullptr, nullptr);
  return ansi;
}

}  // namespace vi
