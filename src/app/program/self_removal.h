#pragma once
// The uninstaller's last step: its own file in the folder, and then the folder when empty, go
// once its process has ended. A copy of the program in the user's temporary folder waits for
// that and removes them (/REMOVECOPY=).

#include <string>

namespace vi {

// Starts the copy that removes `program` once this process has ended.
void RemoveAfterExit(const std::u16string& program);
// What the copy does: removes the uninstaller `program` as soon as it can, then its folder when
// empty, and asks for its own file to go at the next start of Windows. Returns the exit code.
int RemoveUninstaller(const std::u16string& program);

}  // namespace vi
