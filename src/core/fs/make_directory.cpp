#include "core/fs/make_directory.h"

#include "core/text/convert.h"

namespace vi {

int MakeDirectory(const Path& path, bool showError, FileSystem& files,
                  const ShowMessage& showMessage) {
  const DirectoryResult result = files.MakeDirectory(path);
  switch (result.outcome) {
    case DirectoryOutcome::Created:
      return kDirectoryCreated;
    case DirectoryOutcome::Exists:
      return kDirectoryExists;
    case DirectoryOutcome::Failed:
      break;
  }
  if (showError) showMessage("Error mkdir  "_w + path + u"  IO: " + Decimal(result.systemError));
  return result.systemError;
}

bool MakeDirectoryLogged(const Path& path, ListBox& list, FileSystem& files) {
  switch (MakeDirectory(path, false, files, {})) {
    case kDirectoryCreated:
      list.Append(path + u" created");
      return true;
    case kDirectoryExists:
      list.Append(path + u" exists");
      return true;
    default:
      list.Append(path + " mkdir error"_w);
      return false;
  }
}

}  // namespace vi
