#include "core/shell/removal_script.h"

#include "core/fs/make_directory.h"
#include "core/fs/text_file.h"
#include "core/ui/modal_result.h"

namespace vi {

bool AcceptTermsAndWriteRemover(int modalResult, ListBox& list, FileSystem& files) {
  if (modalResult != kModalOk) return false;
  if (MakeDirectoryLogged(Path(kRemovalFolder), list, files)) {
    WriteTextFile(kRemovalScript, Path(kRemovalScriptFile), files);
  }
  return true;
}

std::u16string_view TermsOutcomeText(bool accepted) {
  return accepted ? u"angenommen" : u"abgelehnt";
}

}  // namespace vi
