// The question the run asks when an installed file it must replace is held by another program.

#include "app/ask/ask_dialog.h"
#include "app/installer/install_form.h"
#include "app/run/window_run_view.h"
#include "core/install/files_in_use.h"
#include "core/ui/modal_result.h"

namespace vi {

bool WindowRunView::AskRetryFileInUse(std::u16string name, std::vector<std::u16string> programs) {
  bool retry = false;
  OnWindowThread([&] {
    const Language language = form_.CurrentLanguage();
    const FileInUseQuestion question = FileInUsePrompt(language, name, programs);
    retry = AskDialog(form_.Handle(), language, question.caption, question.message, u"", 0) ==
            ModalAnswer::Ok;
  });
  return retry;
}

}  // namespace vi
