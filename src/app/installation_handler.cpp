// The installation run started by the Installation button.

#include "app/install_form.h"

namespace vi {

void TinstallForm::startBtnClick() {}

}  // namespace vi
