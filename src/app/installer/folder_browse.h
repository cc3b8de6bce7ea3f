#pragma once
// The shell's folder picker in one call.

#include <windows.h>

#include <string>
#include <string_view>

namespace vi {

// The folder the picker opens with selected; each BrowseForFolder call sets it, also to empty.
extern std::u16string InitialFolder;

// Shows the picker, owned by the application's top-level window, which is the installer window
// itself: the picker is modal to it, so the window takes no input (no second Installation click)
// while the picker is open. `initialFolder` is selected unless it is empty. Returns the
// chosen folder's path (a root keeps its backslash), or an empty text on cancel or when the
// chosen item has no file-system path.
std::u16string BrowseForFolder(std::u16string_view title, std::u16string_view initialFolder,
                               bool allowNewFolders);

// The picker's callback: selects InitialFolder once the picker is created. Always returns 0.
int CALLBACK BrowseFolderCallback(HWND picker, UINT message, LPARAM argument, LPARAM data);

}  // namespace vi
