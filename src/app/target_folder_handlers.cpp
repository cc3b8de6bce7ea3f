// Taking the target folder from the browse button's folder picker or from a line of the list.

#include "app/install_form.h"

namespace vi {

void TinstallForm::suchpathBtnClick() {}

void TinstallForm::lboxClick() {}

}  // namespace vi
