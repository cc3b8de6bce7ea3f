#include "app/plain_message.h"

#include <string>

#include "app/environment.h"
#include "app/wide_text.h"
#include "core/window/error_text.h"

namespace vi {

int ShowTitledMessage(HWND owner, std::u16string_view text, UINT style) {
  const std::u16string message(text);
  const std::u16string title = ApplicationTitle(ProgramPath());
  return MessageBoxW(owner, Wide(message), Wide(title), style);
}

void ShowPlainMessage(std::u16string_view text) {
  ShowTitledMessage(GetActiveWindow(), text, MB_OK);
}

}  // namespace vi
