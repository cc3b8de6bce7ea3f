// The uninstaller's window before its run: the confirmation is the window itself, naming the
// folder and the installed version above the box for the settings and the button.

#include "app/installer/install_form.h"
#include "app/program/session.h"
#include "app/toolkit/wide_text.h"
#include "core/install/removal_plan.h"
#include "core/window/log_list.h"
#include "platform/system_crypto.h"

namespace vi {

void TinstallForm::ShowRemoval() {
  const std::u16string& folder = *startFolder_;  // the program's (ApplyStartOptions)
  SetWindowTextW(dirEd, Wide(folder));
  LockForRun(false);
  Result<InstallerSettings> settings = session_.LoadSettings(Files());
  Result<std::unique_ptr<Crypto>> crypto = CreateSystemCrypto();
  Result<RemovalPlan> plan =
      !settings ? settings.error()
      : !crypto ? crypto.error()
                : PlanFolderRemoval(Files(), **crypto, settings->vendorKeys, folder, false);
  const std::u16string line =
      plan ? RemovalLine(language_, *plan, folder) : u"> " + plan.error().message();
  AddLogLine(lboxList, line, 0);
  session_.Log().Write(line);
  EnableWindow(startBtn, plan ? TRUE : FALSE);
  SetFocus(plan ? startBtn : lbox);
}

}  // namespace vi
