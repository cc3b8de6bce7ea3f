// The program's start: COM and the common controls for the user-interface thread, the installer
// window, and the message loop that runs until the window closes.

#include <memory>

#include "app/com_apartment.h"
#include "app/common_controls.h"
#include "app/error_boundary.h"
#include "app/install_form.h"
#include "platform/local_file_system.h"

namespace {

void InitControlClasses() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS |
                                                     ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
}

// Runs until WM_QUIT; keyboard navigation between the window's controls as in a dialog.
int RunMessageLoop(HWND window) {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsWindow(window) && IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  return vi::CatchAtBoundary(
      [&] {
        const vi::ComApartment com;
        InitControlClasses();
        const std::unique_ptr<vi::FileSystem> files = vi::CreateLocalFileSystem();
        vi::TinstallForm installForm(*files);
        installForm.Show(show);
        return RunMessageLoop(installForm.Handle());
      },
      1);
}
