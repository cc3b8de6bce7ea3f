// The terms dialog behind the agree button.

#include "app/install_form.h"

namespace vi {

void TinstallForm::agreeBtnClick() {}

}  // namespace vi
