#include "core/shell/uninstall_entry.h"

namespace vi {

std::u16string EntryLocation(std::u16string_view folder) {
  if (folder.size() > 3 && folder.ends_with(u'\\')) folder.remove_suffix(1);
  return std::u16string(folder);
}

}  // namespace vi
