// The desktop shortcut written by the create-icons button.

#include "app/installer/install_form.h"
#include "app/installer/shell_link.h"
#include "app/program/error_box.h"
#include "app/toolkit/wide_text.h"

namespace vi {

void TinstallForm::createIconsBtnClick() {
  if (const Status created = ProductShortcut(WindowText(dirEd)); !created) {
    ShowErrorBox(created.error().message());
  }
}

}  // namespace vi
