#pragma once
// Finding a line in a list box by its text, or by a part of it between delimiters.

#include <string_view>

#include "core/ui/list_box.h"

namespace vi {

// Delimiters longer than this are cut to their first units.
inline constexpr std::size_t kMaxDelimiterLength = 6;

// Index of the first line that matches `text`, or -1 (always for an empty text or list).
// Without delimiters a line matches when it equals the text, or when the text is shorter than
// 256 units and the line begins with it. With a delimiter a line matches when the part cut out
// of it equals the text: the part starts after the first unit of the opening delimiter's first
// occurrence (at the line's start without one) and ends before the closing delimiter's first
// occurrence (or is as long as the text without a closing delimiter); start and length are
// 8-bit values, so both wrap modulo 256. Comparisons are exact, unit by unit.
int FindListItem(const ListBox& list, std::u16string_view text, std::u16string_view openDelimiter,
                 std::u16string_view closeDelimiter);

}  // namespace vi
