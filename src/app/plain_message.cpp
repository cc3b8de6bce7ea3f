#include "app/plain_message.h"

#include <windows.h>

#include <string>

#include "app/environment.h"
#include "app/wide_text.h"
#include "core/window/error_text.h"

namespace vi {

void ShowPlainMessage(std::u16string_view text) {
  const std::u16string message(text);
  const std::u16string title = ApplicationTitle(ProgramPath());
  MessageBoxW(GetActiveWindow(), Wide(message), Wide(title), MB_OK);
}

}  // namespace vi
