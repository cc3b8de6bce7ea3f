#pragma once

#include <cstdint>
#include <string_view>

#include "core/ui/list_box.h"

namespace vi {

// Appends a line and selects it. Spacing 1 or 3 adds an empty line after it; 2 and more an empty
// line before it.
void AddLogLine(ListBox& list, std::u16string_view text, std::uint8_t spacing);

}  // namespace vi
