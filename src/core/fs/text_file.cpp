#include "core/fs/text_file.h"

#include <memory>
#include <string>

#include "core/error.h"

namespace vi {

bool WriteTextFile(std::u16string_view text, const Path& fileName, FileSystem& files) {
  const std::string content = files.InAnsiCodePage(text) + "\r\n";
  try {
    const std::unique_ptr<File> file = files.Create(fileName);
    return file->Write(content.data(), content.size()) == content.size();
  } catch (const InstallerError&) {
    return false;
  }
}

}  // namespace vi
