// The desktop shortcut written by the create-icons button.

#include "app/install_form.h"
#include "app/shell_link.h"
#include "app/wide_text.h"

namespace vi {

void TinstallForm::createIconsBtnClick() { CreateProductShortcut(WindowText(dirEd)); }

}  // namespace vi
