// The desktop shortcut written by the create-icons button.

#include "app/install_form.h"

namespace vi {

void TinstallForm::createIconsBtnClick() {}

}  // namespace vi
