// The installer window as the command line sets it up, and the unattended start of its run.

#include "app/program/command_line_start.h"

#include "app/installer/install_form.h"
#include "app/program/environment.h"
#include "app/program/error_box.h"
#include "app/program/session.h"
#include "app/toolkit/plain_message.h"
#include "app/toolkit/wide_text.h"
#include "core/language/language.h"
#include "core/session/command_line_help.h"
#include "core/session/target_folder.h"

namespace vi {

void RejectLogFolder(CommandLine& options) {
  if (!options.logFile || options.rejected) return;
  const DWORD attributes = GetFileAttributesW(Wide(FullPath(*options.logFile)));
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    options.rejected = u"/LOG=" + *options.logFile;
  }
}

int AnswerUsage(const CommandLine& options) {
  const Language language = options.language.value_or(DetectUiLanguage(UiLanguageName()));
  if (options.rejected) {
    if (options.display != DisplayMode::VerySilent) {
      ShowTitledMessage(nullptr, RejectedSwitchText(language, *options.rejected),
                        MB_ICONERROR | MB_OK);
    }
    return static_cast<int>(ExitCode::BadCommandLineOrSettings);
  }
  if (options.display != DisplayMode::VerySilent) {
    ShowTitledMessage(nullptr, CommandLineHelp(language), MB_ICONINFORMATION | MB_OK);
  }
  return static_cast<int>(ExitCode::Installed);
}

void TinstallForm::ApplyStartOptions() {
  const CommandLine& options = session_.Options();
  if (options.language) {
    ApplyLanguage(*options.language);
    SendMessageW(langbox, CB_SETCURSEL, PositionOf(*options.language), 0);
  }
  if (options.noIcons || options.uninstall) {
    // The uninstaller's box is "also remove my settings".
    SendMessageW(desktopCb, BM_SETCHECK,
                 options.uninstall && options.removeConfig ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  if (options.folder) startFolder_ = FullPath(*options.folder);
  // The uninstaller works on the folder it stands in.
  if (options.uninstall) startFolder_ = ProgramFolder();
}

void TinstallForm::StartUnattended() {
  ActivateOnce();
  session_.SetExitCode(ExitCode::Failed);  // until the run ends otherwise
  Status started = startFolder_ ? MakeTargetFolder(*startFolder_, Files()) : Status();
  if (started) started = StartRun();
  if (started) {
    LockForRun(true);  // with no question to answer first, the run works from now on
  } else {
    ShowErrorBox(started.error().message());
    PostMessageW(Handle(), WM_CLOSE, 0, 0);
  }
}

}  // namespace vi
