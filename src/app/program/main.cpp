// The program's start: the command line, one installer at a time, COM and the common controls
// for the user-interface thread, the installer window, and the message loop that runs until the
// window closes.

#include <memory>

#include "app/installer/install_form.h"
#include "app/program/command_line_start.h"
#include "app/program/error_box.h"
#include "app/program/self_removal.h"
#include "app/program/session.h"
#include "app/program/single_instance.h"
#include "app/toolkit/com_apartment.h"
#include "app/toolkit/common_controls.h"
#include "app/toolkit/wide_text.h"
#include "platform/local_file_system.h"

namespace {

void InitControlClasses() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS |
                                                     ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
}

// Runs until WM_QUIT; keyboard navigation between the window's controls as in a dialog.
void RunMessageLoop(HWND window) {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsWindow(window) && IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int show) {
  vi::CommandLine options = vi::ParseCommandLine(vi::FromWide(arguments, wcslen(arguments)));
  vi::RejectLogFolder(options);
  if (options.rejected || options.help) return vi::AnswerUsage(options);
  const vi::SingleInstance lock;
  if (lock.HeldElsewhere()) {
    vi::BringRunningInstallerToFront();
    return static_cast<int>(vi::ExitCode::AlreadyRunning);
  }
  if (!lock.First()) {
    if (!options.Unattended()) vi::ShowErrorBox(lock.Failure());
    return static_cast<int>(vi::ExitCode::Failed);
  }
  const std::unique_ptr<vi::FileSystem> files = vi::CreateLocalFileSystem();
  vi::Session session(options, vi::FromWide(GetCommandLineW(), wcslen(GetCommandLineW())), *files);
  const vi::ComApartment com;
  InitControlClasses();
  vi::TinstallForm installForm(*files, session);
  installForm.ApplyStartOptions();
  if (options.display != vi::DisplayMode::VerySilent) installForm.Show(show);
  session.OpenLog();  // after the first paint
  if (options.Unattended()) installForm.StartUnattended();
  RunMessageLoop(installForm.Handle());
  const int code = session.Finish();
  if (options.uninstall && code == static_cast<int>(vi::ExitCode::Installed)) {
    vi::RemoveProgramFromFolder();
  }
  return code;
}
