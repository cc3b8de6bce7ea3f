#include "app/installer/folder_browse.h"

#include <shlobj.h>

#include <memory>

#include "app/toolkit/wide_text.h"

namespace vi {

std::u16string InitialFolder;

namespace {

struct ItemListDeleter {
  void operator()(ITEMIDLIST* items) const { CoTaskMemFree(items); }
};
using ItemList = std::unique_ptr<ITEMIDLIST, ItemListDeleter>;

// Room for a path of MAX_PATH characters and its NUL.
constexpr std::size_t kPathBufferLength = MAX_PATH + 1;

// The application's top-level window: the one that owns, directly or not, the active window.
// That is the installer window itself, which the picker therefore disables while it is open;
// none without an active window.
HWND ApplicationWindow() { return GetAncestor(GetActiveWindow(), GA_ROOTOWNER); }

}  // namespace

std::u16string BrowseForFolder(std::u16string_view title, std::u16string_view initialFolder,
                               bool allowNewFolders) {
  BROWSEINFOW browse{};
  InitialFolder = initialFolder;
  wchar_t buffer[kPathBufferLength] = {};
  const std::u16string titleText(title);
  browse.hwndOwner = ApplicationWindow();
  browse.pszDisplayName = buffer;
  browse.lpszTitle = Wide(titleText);
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  if (!allowNewFolders) browse.ulFlags |= BIF_NONEWFOLDERBUTTON;
  if (!InitialFolder.empty()) browse.lpfn = &BrowseFolderCallback;

  const ItemList chosen(SHBrowseForFolderW(&browse));
  if (!chosen) return {};
  if (!SHGetPathFromIDListW(chosen.get(), buffer)) return {};
  return FromWide(buffer, wcsnlen(buffer, kPathBufferLength));
}

int CALLBACK BrowseFolderCallback(HWND picker, UINT message, LPARAM, LPARAM) {
  if (message == BFFM_INITIALIZED) {
    SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(Wide(InitialFolder)));
  }
  return 0;
}

}  // namespace vi
