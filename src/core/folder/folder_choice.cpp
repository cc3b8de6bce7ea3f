#include "core/folder/folder_choice.h"

namespace vi {

std::optional<std::u16string> FolderFromListClick(const ListBox& list) {
  const int selected = list.Selected();
  if (selected < 0) return std::nullopt;
  std::u16string line = list.Item(selected);
  if (!line.empty() && line.front() == kLogLineMark) return std::nullopt;
  return line;
}

}  // namespace vi
