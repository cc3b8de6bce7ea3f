#include "core/fs/text_file.h"

#include <memory>
#include <string>

namespace vi {

bool WriteTextFile(std::u16string_view text, const Path& fileName, FileSystem& files) {
  const std::string content = files.InAnsiCodePage(text) + "\r\n";
  const Result<std::unique_ptr<File>> file = files.Create(fileName);
  if (!file) return false;
  const Result<std::size_t> written = (*file)->Write(content.data(), content.size());
  return written && *written == content.size();
}

}  // namespace vi
