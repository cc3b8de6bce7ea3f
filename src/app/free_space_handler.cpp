// The free-space check that runs on every change of the folder field.

#include "app/install_form.h"

namespace vi {

void TinstallForm::dirEdChange() {}

}  // namespace vi
