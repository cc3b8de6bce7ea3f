#include "app/program/self_removal.h"

#include <windows.h>

#include "app/program/environment.h"
#include "app/toolkit/wide_text.h"
#include "core/install/install_files.h"
#include "core/session/exit_code.h"
#include "core/shell/shortcut_plan.h"
#include "core/text/convert.h"

namespace vi {

void RemoveAfterExit(const std::u16string& program) {
  const std::u16string temporary = TemporaryFolder();
  const std::u16string copy = temporary + u"~vi" + Decimal(GetCurrentProcessId()) + u".exe";
  if (!CopyFileW(Wide(program), Wide(copy), FALSE)) return;
  std::u16string commandLine = u"\"" + copy + u"\" /REMOVECOPY=\"" + program + u"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(Wide(copy), reinterpret_cast<wchar_t*>(commandLine.data()), nullptr, nullptr,
                      FALSE, 0, nullptr, Wide(temporary), &startup, &process)) {
    DeleteFileW(Wide(copy));
    return;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

int RemoveUninstaller(const std::u16string& program) {
  // Only ever an uninstaller.
  if (!program.ends_with(u"\\" + std::u16string(kInstallerCopy.name))) {
    return static_cast<int>(ExitCode::BadCommandLineOrSettings);
  }
  // Its process ends within moments of starting this one.
  for (int tries = 0; tries < 300; ++tries) {
    if (DeleteFileW(Wide(program)) || GetLastError() == ERROR_FILE_NOT_FOUND) break;
    Sleep(100);
  }
  const std::u16string_view folder = DirectoryPart(program);
  RemoveDirectoryW(Wide(std::u16string(folder.substr(0, folder.size() - 1))));
  MoveFileExW(Wide(ProgramPath()), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  return static_cast<int>(ExitCode::Installed);
}

}  // namespace vi
