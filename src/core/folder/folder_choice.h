#pragma once
// Taking a folder from the installer window's list, which mixes folder lines with log lines.

#include <optional>
#include <string>
#include <string_view>

#include "core/ui/list_box.h"

namespace vi {

// Log lines of an installation run begin with this character; they are never taken as folders.
inline constexpr char16_t kLogLineMark = u'>';

// The text a click on the list puts into the folder field: the selected line, whatever it holds
// (an empty line empties the field); nothing when no line is selected or it is a log line.
std::optional<std::u16string> FolderFromListClick(const ListBox& list);

// Selects the first line that is the folder or begins with it; appends the folder as a new,
// selected line when there is none.
void RecordChosenFolder(ListBox& list, std::u16string_view folder);

}  // namespace vi
