// Taking the target folder from the browse button's folder picker or from a line of the list.

#include "app/installer/folder_browse.h"
#include "app/installer/install_form.h"
#include "app/toolkit/wide_text.h"
#include "core/folder/folder_choice.h"

namespace vi {

void TinstallForm::suchpathBtnClick() {
  const std::u16string folder = BrowseForFolder(u"", WindowText(dirEd), true);
  if (folder.empty()) return;
  SetWindowTextW(dirEd, Wide(folder));
  RecordChosenFolder(lboxList, folder);
  EnableStart();
}

void TinstallForm::lboxClick() {
  const std::optional<std::u16string> folder = FolderFromListClick(lboxList);
  if (folder) SetWindowTextW(dirEd, Wide(*folder));
}

}  // namespace vi
