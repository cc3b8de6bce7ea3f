#include "core/shell/removal_script.h"

#include "core/fs/make_directory.h"
#include "core/fs/text_file.h"

namespace vi {

bool AcceptTermsAndWriteRemover(ModalAnswer answer, ListBox& list, FileSystem& files) {
  if (answer != ModalAnswer::Ok) return false;
  if (MakeDirectoryLogged(Path(kRemovalFolder), list, files)) {
    WriteTextFile(kRemovalScript, Path(kRemovalScriptFile), files);
  }
  return true;
}

std::u16string_view TermsOutcomeText(bool accepted) {
  return accepted ? u"angenommen" : u"abgelehnt";
}

}  // namespace vi
