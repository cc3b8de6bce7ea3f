// The terms dialog behind the agree button, and the removal script written when it is accepted.

#include "app/installer/install_form.h"
#include "app/terms/intro_dialog.h"
#include "app/toolkit/plain_message.h"
#include "core/shell/removal_script.h"

namespace vi {
namespace {

// Shows the terms; when they are accepted, makes sure of the removal folder (logged in the
// window's list) and writes the removal script there. True when accepted.
bool ShowTermsAndWriteRemover(TinstallForm& form) {
  TintroForm introForm(form.Handle());
  return AcceptTermsAndWriteRemover(introForm.ShowModal(), form.lboxList, form.Files());
}

}  // namespace

void TinstallForm::agreeBtnClick() {
  ShowPlainMessage(TermsOutcomeText(ShowTermsAndWriteRemover(*this)));
}

}  // namespace vi
