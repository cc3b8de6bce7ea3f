/*
 * Turns a path into UTF-8 with slashes; a drive letter stays, so C:\temp becomes C:/temp.
 */
#include "platform/posix/native_path.h"

#include <algorithm>

#include "core/text/convert.h"

namespace vi {

std::string NativePath(const std::u16string& path) {
  std::string native = Utf16ToUtf8(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

}  // namespace vi
