#include "core/folder/folder_choice.h"

#include "core/folder/list_search.h"
#include "core/window/log_list.h"

namespace vi {

std::optional<std::u16string> FolderFromListClick(const ListBox& list) {
  const int selected = list.Selected();
  if (selected < 0) return std::nullopt;
  std::u16string line = list.Item(selected);
  if (!line.empty() && line.front() == kLogLineMark) return std::nullopt;
  return line;
}

void RecordChosenFolder(ListBox& list, std::u16string_view folder) {
  const int found = FindListItem(list, folder, {}, {});
  if (found < 0) {
    AddLogLine(list, folder, 0);
  } else {
    list.Select(found);
  }
}

}  // namespace vi
