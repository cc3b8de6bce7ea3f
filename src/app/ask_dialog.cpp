// The ask dialog.

#include "app/ask_dialog.h"

#include "core/ui/modal_result.h"

namespace vi {

int AskDialog(HWND, std::u16string_view, std::u16string_view, std::u16string_view, std::uint8_t) {
  return kModalNo;
}

}  // namespace vi
