#pragma once
// Starting a program, or opening a document, through the shell.

#include <string>
#include <string_view>

#include "core/fs/file_system.h"

namespace vi {

class ProgramShell {
 public:
  virtual ~ProgramShell() = default;
  // Asks the shell for the file's default action in a normal window, owned by the installer
  // window; true when the shell accepted the request.
  virtual bool ShellOpen(const Path& file, const std::u16string& parameters,
                         const Path& directory) = 0;
  // A plain message box with an OK button.
  virtual void ShowMessage(std::u16string text) = 0;
};

// Starts `file` with `parameters` in `directory`. Parameters beginning with "§" are passed
// without it and kept out of the failure message "failed Exec: file [parameters]".
bool LaunchProgram(ProgramShell& shell, const Path& file, std::u16string_view parameters,
                   const Path& directory);

}  // namespace vi
