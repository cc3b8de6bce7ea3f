/*
 * Holds up the installation while a file is in use: WaitUntilReplaceable tests each path and asks
 * until it is free or the user cancels.
 */
#include "core/install/files_in_use.h"

#include "core/ask/ask_layout.h"
#include "core/language/catalogue.h"
#include "core/render/markup_line.h"

namespace vi {

FileInUseQuestion FileInUsePrompt(Language language, std::u16string_view name,
                                  const std::vector<std::u16string>& programs) {
  std::u16string question = Bold(name) + std::u16string(TextOf(language, Text::InUse));
  for (std::size_t i = 0; i < programs.size(); ++i) {
    // Programs "A" and "B" read as the lead text, "A, B"; with none known the lead text is left
    // out too.
    question += std::u16string(i == 0 ? TextOf(language, Text::InUseBy) : u", ") + programs[i];
  }
  return {std::u16string(TextOf(language, Text::InUseCaption)),
          QuestionWithHint(question, TextOf(language, Text::InUseHint))};
}

bool WaitUntilReplaceable(FileSystem& files, const std::vector<Path>& paths, AskRetry ask) {
  for (const Path& path : paths) {
    while (!files.CanReplace(path)) {
      if (!ask(path, files.ProgramsUsing(path))) return false;
    }
  }
  return true;
}

}  // namespace vi
