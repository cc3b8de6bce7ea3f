#include "core/session/target_folder.h"

#include "core/error.h"
#include "core/text/convert.h"

namespace vi {
Status MakeTargetFolder(const Path& folder, FileSystem& files) {
  Path path = folder;
  while (path.size() > 1 && path.back() == u'\\') path.pop_back();
  if (path.empty() || files.IsDirectory(path)) return {};
  const std::size_t parent = path.find_last_of(u'\\');
  if (parent != Path::npos && parent > 0) {
    if (Status made = MakeTargetFolder(path.substr(0, parent), files); !made) return made;
  }
  const DirectoryResult result = files.MakeDirectory(path);
  if (!files.IsDirectory(path)) {  // a file of that name counts as "exists" too
    return InstallerError("Der Zielordner kann nicht angelegt werden: "_w + path + u" (" +
                          Decimal(result.systemError) + u")");
  }
  return {};
}

}  // namespace vi
