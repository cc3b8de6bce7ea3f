// The line count of the active-instance list over any content: a plain text has as many lines as
// it has line ends, plus one for an unfinished last line; the same text counts the same behind a
// UTF-8 mark and when written as UTF-16 in either byte order.

#include <string>

#include "core/install/active_instances.h"
#include "fuzz/fuzz_support.h"

namespace vi {
namespace {

std::size_t LinesOf(std::string_view text) {
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++lines;
    }
  }
  return lines + (!text.empty() && text.back() != '\n' && text.back() != '\r' ? 1 : 0);
}

std::string AsUtf16(std::string_view text, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : text) {
    bytes += littleEndian ? c : '\0';
    bytes += littleEndian ? '\0' : c;
  }
  return bytes;
}

bool StartsWithMark(std::string_view content) {
  return content.starts_with("\xEF\xBB\xBF") || content.starts_with("\xFF\xFE") ||
         content.starts_with("\xFE\xFF");
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const std::size_t count = CountTextLines(content);
  Require(count <= content.size(), "never more lines than bytes");
  if (StartsWithMark(content)) return 0;

  Require(count == LinesOf(content), "a plain text has a line per line end, and its last line");
  Require(CountTextLines("\xEF\xBB\xBF" + std::string(content)) == count,
          "a UTF-8 mark changes no count");
  Require(CountTextLines(AsUtf16(content, true)) == count, "UTF-16 LE counts the same");
  Require(CountTextLines(AsUtf16(content, false)) == count, "UTF-16 BE counts the same");
  return 0;
}
