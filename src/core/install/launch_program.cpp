#include "core/install/launch_program.h"
#include "core/text/convert.h"

namespace vi {

bool LaunchProgram(ProgramShell& shell, const Path& file, std::u16string_view parameters,
                   const Path& directory) {
  constexpr char16_t kHideParameters = u'\u00A7';
  const bool hidden = !parameters.empty() && parameters.front() == kHideParameters;
  if (hidden) parameters.remove_prefix(1);
  const std::u16string passed(parameters);
  if (shell.ShellOpen(file, passed, directory)) return true;
  shell.ShowMessage(hidden ? "failed Exec: "_w + file
                           : "failed Exec: "_w + file + u" [" + passed + u"]");
  return false;
}

}  // namespace vi
