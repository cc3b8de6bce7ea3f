// The ask dialog: the core lays the question out, the window shows it.

#include "app/ask/ask_dialog.h"

#include "app/ask/ask_form.h"
#include "core/ask/ask_layout.h"

namespace vi {

ModalAnswer AskDialog(HWND owner, Language language, std::u16string_view caption,
                      std::u16string_view message, std::u16string_view abortCaption,
                      std::uint8_t mode) {
  TaskForm askForm(owner, LayOutAsk(caption, message, abortCaption, mode, language));
  return askForm.ShowModal();
}

}  // namespace vi
