#pragma once
// The uninstaller's last step: its own file, which a running program cannot delete, leaves the
// folder for the user's temporary folder, where Windows is asked to remove it at its next start;
// then the folder goes when that left it empty.

namespace vi {

void RemoveProgramFromFolder();

}  // namespace vi
