#include "core/fs/make_directory.h"

#include "core/text/convert.h"

namespace vi {
namespace {

constexpr int kAlreadyExists = 183;

}  // namespace

int MakeDirectory(const Path& path, bool showError, FileSystem& files,
                  const ShowMessage& showMessage) {
  const int code = files.MakeDirectory(path);
  if (code == kAlreadyExists) return kDirectoryExists;
  if (code > 0 && showError) showMessage(u"Error mkdir  " + path + u"  IO: " + Decimal(code));
  return code;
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
      list.Append(path + u" mkdir error");
      return false;
  }
}

}  // namespace vi
