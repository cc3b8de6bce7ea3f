/*
 * Adds a line to a list box and selects it before any trailing blank line, so the selection stays
 * on the text.
 */
#include "core/window/log_list.h"

namespace vi {

void AddLogLine(ListBox& list, std::u16string_view text, std::uint8_t spacing) {
  if (spacing > 1) list.Append(u"");
  list.Append(text);
  list.Select(list.Count() - 1);
  if (spacing == 1 || spacing == 3) list.Append(u"");
}

}  // namespace vi
