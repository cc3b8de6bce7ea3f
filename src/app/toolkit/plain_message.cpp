#include "app/toolkit/plain_message.h"

#include <string>

#include "app/program/environment.h"
#include "app/program/session.h"
#include "app/toolkit/wide_text.h"
#include "core/session/run_log.h"
#include "core/window/error_text.h"

namespace vi {

int ShowTitledMessage(HWND owner, std::u16string_view text, UINT style, int unattendedAnswer) {
  Session* const session = Session::Current();
  const bool shown = session == nullptr || !session->Unattended();
  if (session != nullptr) {
    const bool error = (style & MB_ICONMASK) == MB_ICONERROR;
    session->Log().Write(MessageLogLine(error ? u"Error" : u"Message", text, shown));
  }
  if (!shown) return unattendedAnswer;
  const std::u16string message(text);
  const std::u16string title = ApplicationTitle(ProgramPath());
  return MessageBoxW(owner, Wide(message), Wide(title), style);
}

void ShowPlainMessage(std::u16string_view text) {
  ShowTitledMessage(GetActiveWindow(), text, MB_OK);
}

}  // namespace vi
