#include "app/program/self_removal.h"

#include <windows.h>

#include "app/program/environment.h"
#include "app/toolkit/wide_text.h"
#include "core/install/install_files.h"

namespace vi {

void RemoveProgramFromFolder() {
  const std::u16string program = ProgramPath(), folder = ProgramFolder();
  // One name: a file an earlier uninstaller left there goes in its place.
  const std::u16string moved = TemporaryFolder() + u"~vi" + std::u16string(kInstallerCopy.name);
  // A running program may be renamed, though not deleted. On the temporary folder's drive the
  // rename moves no bytes; from another drive the file is copied and stays.
  if (!MoveFileExW(Wide(program), Wide(moved), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    return;
  }
  // Windows grants this to administrators only; otherwise the copy stays in the temporary folder.
  MoveFileExW(Wide(moved), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  RemoveDirectoryW(Wide(folder.substr(0, folder.size() - 1)));
}

}  // namespace vi
