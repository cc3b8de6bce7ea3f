#include "core/window/candidate_folders.h"

namespace vi {

std::vector<std::u16string> CandidateFolders(const std::u16string& userProfile,
                                             const std::u16string& currentDirectory,
                                             FileSystem& files) {
  std::vector<std::u16string> folders;
  // Without a profile the suffixes stand alone, relative to the root of the current drive.
  for (const std::u16string_view suffix : {u"\\Dropbox", u"\\OneDrive"}) {
    Path folder = userProfile + std::u16string(suffix);
    if (files.IsDirectory(folder)) folders.push_back(std::move(folder));
  }
  const Path temp = u"C:\\temp";
  if (files.IsDirectory(temp)) folders.push_back(temp);
  folders.push_back(currentDirectory);
  return folders;
}

}  // namespace vi
