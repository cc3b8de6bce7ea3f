#include "core/folder/list_search.h"

#include <cstdint>

namespace vi {
namespace {

constexpr std::size_t kPrefixLimit = 256;

// 1-based position of the first occurrence of `what` in `line`, 0 when it does not occur.
std::size_t PositionOf(std::u16string_view what, std::u16string_view line) {
  const std::size_t index = line.find(what);
  return index == std::u16string_view::npos ? 0 : index + 1;
}

// Up to `length` units of `line` from the 1-based `start` (0 counts as 1); empty beyond the end.
std::u16string_view CutOut(std::u16string_view line, std::uint8_t start, std::uint8_t length) {
  const std::size_t from = start == 0 ? 0 : start - 1u;
  if (from >= line.size()) return {};
  return line.substr(from, length);
}

bool MatchesWhole(std::u16string_view line, std::u16string_view text) {
  return line == text || (text.size() < kPrefixLimit && line.starts_with(text));
}

bool MatchesBetween(std::u16string_view line, std::u16string_view text, std::u16string_view open,
                    std::u16string_view close) {
  const std::size_t openAt = open.empty() ? 0 : PositionOf(open, line);
  const auto start = static_cast<std::uint8_t>(openAt == 0 ? 1 : openAt + 1);
  const auto length =
      static_cast<std::uint8_t>(close.empty() ? text.size() : PositionOf(close, line) - start);
  return CutOut(line, start, length) == text;
}

}  // namespace

int FindListItem(const ListBox& list, std::u16string_view text, std::u16string_view openDelimiter,
                 std::u16string_view closeDelimiter) {
  const std::u16string_view open = openDelimiter.substr(0, kMaxDelimiterLength);
  const std::u16string_view close = closeDelimiter.substr(0, kMaxDelimiterLength);
  if (text.empty()) return -1;
  const int count = list.Count();
  for (int index = 0; index < count; ++index) {
    const std::u16string line = list.Item(index);
    const bool found = open.empty() && close.empty() ? MatchesWhole(line, text)
                                                     : MatchesBetween(line, text, open, close);
    if (found) return index;
  }
  return -1;
}

}  // namespace vi
