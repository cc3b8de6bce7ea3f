#pragma once
// The run's view as this start of the installer wants it: every line of the log list and every
// message also goes into the run's log; the unattended modes show nothing and ask nothing, and
// this is the one place that answers the run's questions for them.

#include "core/fs/file_system.h"
#include "core/install/run_view.h"
#include "core/session/run_log.h"

namespace vi {

struct RecordingMode {
  bool unattended = false;  // nobody at the screen: messages only go into the log
  bool noRun = false;       // the product is not started at the end
};

class RecordedRunView : public RunView {
 public:
  RecordedRunView(RunView& window, RunLog& log, FileSystem& files, RecordingMode mode);

  void ProcessPendingMessages() override { window_.ProcessPendingMessages(); }
  void ShowMessage(std::u16string text) override;
  bool ShellOpen(const Path& file, const std::u16string& parameters,
                 const Path& directory) override;
  std::u16string FolderText() override { return window_.FolderText(); }
  void SetFolderText(std::u16string text) override { window_.SetFolderText(std::move(text)); }
  // Unattended, a list that names active instances is the answer: the product is in use, and
  // the list stays as it is.
  bool ConfirmNoActiveInstances(Path listFile) override;
  void SetStartEnabled(bool enabled) override { window_.SetStartEnabled(enabled); }
  void StartBusyIndicator() override { window_.StartBusyIndicator(); }
  void StopBusyIndicator() override { window_.StopBusyIndicator(); }
  void AddLogLine(std::u16string line) override;
  void AppendLogLine(std::u16string line) override;
  bool DesktopBoxChecked() override { return window_.DesktopBoxChecked(); }
  void ClickCreateIcons() override { window_.ClickCreateIcons(); }
  void ShowStopMessage() override;
  void ShowProgress(RunProgress progress) override { window_.ShowProgress(std::move(progress)); }
  void CloseWindow() override { window_.CloseWindow(); }

 private:
  RunView& window_;
  RunLog& log_;
  FileSystem& files_;
  const RecordingMode mode_;
};

// How a message box's text goes into the log: "<kind>: <text>", or with "(not shown)" after the
// kind ("Message", "Error") when nobody is at the screen.
std::u16string MessageLogLine(std::u16string_view kind, std::u16string_view text, bool shown);

}  // namespace vi
