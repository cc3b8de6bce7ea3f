#pragma once
// The installer window as the installation run sees it. Every call passes values only, so a
// window that serves the calls on its own thread can run the installation on another one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/install/config_backup.h"
#include "core/install/launch_program.h"
#include "core/language/language.h"
#include "core/shell/uninstall_entry.h"

namespace vi {

struct RunProgress {
  int fileNumber;  // 1 for the first file of the list; 0 while connecting
  int fileCount;
  std::u16string name;  // the file; while connecting, the server's host
  std::int64_t received;
  std::optional<std::int64_t> size;  // once the server has told it
  std::int64_t before = 0;           // the sizes of the files to fetch before this one
  // The bytes of all files to fetch, when the server told the size of every required one.
  std::optional<std::int64_t> total;
};

class RunView : public CopyHost, public ProgramShell {
 public:
  // One message box serves the copy and the launch.
  void ShowMessage(std::u16string text) override = 0;

  // The interface language, for the run's own lines and messages.
  virtual Language CurrentLanguage() = 0;
  virtual std::u16string FolderText() = 0;
  // Sets the folder field; the window's change handling (the free-space check) follows.
  virtual void SetFolderText(std::u16string text) = 0;
  // Returns once the product is closed wherever its list of active instances names it: true
  // when the run may go on, false when the product is still in use and nothing may change.
  virtual bool ConfirmNoActiveInstances(Path listFile) = 0;
  // Asks whether to try again now that the installed file `name` is held by another program
  // (by `programs`, where the system names them); true for Retry, false for Cancel.
  virtual bool AskRetryFileInUse(std::u16string name, std::vector<std::u16string> programs) = 0;
  virtual void SetStartEnabled(bool enabled) = 0;
  virtual void StartBusyIndicator() = 0;
  virtual void StopBusyIndicator() = 0;
  // Appends a line to the log and selects it, without spacing lines.
  virtual void AddLogLine(std::u16string line) = 0;
  // Appends a line to the log; the selection does not move.
  virtual void AppendLogLine(std::u16string line) = 0;
  virtual bool DesktopBoxChecked() = 0;
  // Puts the product's link for the folder field's folder on the desktop.
  virtual Status CreateProductShortcut() = 0;
  // Writes the product's entry among the user's installed programs for the folder field's folder
  // over any earlier one; with no version, takes away the entry and the desktop shortcut where
  // they belong to the folder field's product. The installation stands without them: a failure
  // changes nothing else.
  virtual void UpdateProductEntry(ProductEntry entry) = 0;
  // The stop message of the current language in a plain message box.
  virtual void ShowStopMessage() = 0;
  virtual void ShowProgress(RunProgress progress) = 0;
  // While held, the session may not end: installed files are being replaced.
  virtual void HoldSessionEnd(bool held) = 0;
  virtual void CloseWindow() = 0;
};

}  // namespace vi
