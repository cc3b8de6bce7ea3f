// The list search over any list, text and delimiters: the index it gives is in the list, that
// line holds the text and matches on its own, no line before it matches, and without delimiters
// a match is the text itself or a line that begins with it. A text between delimiters is found.

#include <string>
#include <vector>

#include "core/folder/list_search.h"
#include "fuzz/fuzz_support.h"
#include "unit/support/memory_list_box.h"

namespace vi {
namespace {

std::u16string Units(FuzzedDataProvider& input) { return ConsumeUnits(input, 300); }

bool Lacks(std::u16string_view text, char16_t a, char16_t b) {
  return text.find(a) == text.npos && text.find(b) == text.npos;
}

// A line that holds the text between one-unit delimiters, within the first 255 units, is found.
void CheckFoundBetween(FuzzedDataProvider& input) {
  const auto open = input.ConsumeIntegral<char16_t>();
  const auto close = input.ConsumeIntegral<char16_t>();
  const std::u16string before = Units(input);
  const std::u16string text = Units(input);
  const std::u16string after = Units(input);
  if (open == close || text.empty() || before.size() + text.size() + 2 > 255 ||
      !Lacks(before + text, open, close)) {
    return;
  }
  const MemoryListBox list({before + open + text + close + after});
  Require(FindListItem(list, text, {&open, 1}, {&close, 1}) == 0,
          "a text between the delimiters is found");
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    CheckFoundBetween(input);
    return 0;
  }
  const std::u16string text = Units(input);
  const std::u16string open = input.ConsumeBool() ? Units(input) : u"";
  const std::u16string close = input.ConsumeBool() ? Units(input) : u"";
  MemoryListBox list;
  while (input.remaining_bytes() > 0 && list.lines.size() < 16) list.lines.push_back(Units(input));

  const int found = FindListItem(list, text, open, close);
  Require(found >= -1 && found < list.Count(), "the index is in the list or -1");
  Require(found == -1 || !text.empty(), "an empty text is never found");
  const int searched = found == -1 ? list.Count() : found;
  for (int i = 0; i < searched; ++i) {
    Require(FindListItem(MemoryListBox({list.lines[i]}), text, open, close) == -1,
            "no line before the found one matches on its own");
  }
  if (found == -1) return 0;
  const std::u16string& line = list.lines[found];
  Require(FindListItem(MemoryListBox({line}), text, open, close) == 0,
          "the found line matches on its own");
  Require(line.find(text) != line.npos, "a matching line holds the text");
  if (open.empty() && close.empty()) {
    Require(line == text || (text.size() < 256 && line.starts_with(text)),
            "without delimiters a match is the text or begins with it");
  }
  return 0;
}
