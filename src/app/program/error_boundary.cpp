#include "app/program/error_boundary.h"

#include <windows.h>

#include <exception>
#include <string>

#include "app/toolkit/plain_message.h"
#include "app/toolkit/wide_text.h"
#include "core/error.h"
#include "core/text/convert.h"
#include "core/window/error_text.h"

namespace vi {

void ShowErrorBox(std::u16string_view message) noexcept {
  try {
    ShowTitledMessage(GetActiveWindow(), ErrorBoxText(message), MB_ICONERROR | MB_OK);
  } catch (...) {
    // Not even the box could be built (out of memory): nothing more can be shown.
  }
}

void ShowCurrentException() noexcept {
  try {
    throw;
  } catch (const InstallerError& error) {
    ShowErrorBox(error.message());
  } catch (const std::exception& error) {
    try {
      ShowErrorBox(Utf8ToUtf16(error.what()));
    } catch (...) {
    }
  } catch (...) {
    ShowErrorBox(u"Unknown error");
  }
}

}  // namespace vi
