// The free-space check that runs on every change of the folder field.

#include "app/installer/install_form.h"
#include "app/toolkit/plain_message.h"
#include "app/toolkit/wide_text.h"
#include "core/folder/free_space.h"
#include "core/window/error_text.h"

namespace vi {
namespace {

// What the installation needs on the target drive, in MB.
constexpr std::int32_t kRequiredMb = 10;

}  // namespace

// Wide enough for every free-space line, so that the label never wraps, cuts or moves.
void TinstallForm::SizeFreeSpaceLabel() {
  SetLabelCaption(infof, WidestFreeSpaceLabel(kRequiredMb));
  SetWindowTextW(infof, L"finfo");
}

void TinstallForm::dirEdChange() {
  const FreeSpaceCheck check = CheckFreeSpace(WindowText(dirEd), kRequiredMb, 0, files_);
  if (check.label) SetWindowTextW(infof, Wide(*check.label));
  if (check.showNotEnough) {
    ShowTitledMessage(Handle(), kNotEnoughFreeSpace, MB_ICONINFORMATION | MB_OK);
  }
  EnableWindow(startBtn, check.enough);
}

}  // namespace vi
