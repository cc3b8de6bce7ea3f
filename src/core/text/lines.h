#pragma once
// Reading a text line by line.

#include <string_view>

namespace vi {

// Cuts the first line off `text` and returns it without its line end (LF or CR LF).
inline std::string_view TakeLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace vi
