#include "app/program/error_box.h"

#include <windows.h>

#include "app/toolkit/plain_message.h"
#include "core/session/exit_code.h"
#include "core/window/error_text.h"

namespace vi {

void ShowErrorBox(std::u16string_view message) {
  ShowTitledMessage(GetActiveWindow(), ErrorBoxText(message), MB_ICONERROR | MB_OK);
}

void EndWithError(std::u16string_view message) {
  ShowErrorBox(message);
  ExitProcess(static_cast<UINT>(ExitCode::Failed));
}

}  // namespace vi
