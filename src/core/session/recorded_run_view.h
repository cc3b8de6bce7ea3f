#pragma once
// The run's view as this start of the installer wants it: every line of the log list also goes
// into the run's log, the launch is logged (or left out with /NORUN), and in the unattended
// modes this is the one place that answers the run's questions. Message boxes log themselves.

#include "core/fs/file_system.h"
#include "core/install/run_view.h"
#include "core/session/run_log.h"

namespace vi {

struct RecordingMode {
  bool unattended = false;  // nobody at the screen to answer
  bool noRun = false;       // the product is not started at the end
};

class RecordedRunView : public RunView {
 public:
  RecordedRunView(RunView& window, RunLog& log, FileSystem& files, RecordingMode mode);

  void ShowMessage(std::u16string text) override { window_.ShowMessage(std::move(text)); }
  bool ShellOpen(const Path& file, const std::u16string& parameters,
                 const Path& directory) override;
  Language CurrentLanguage() override { return window_.CurrentLanguage(); }
  std::u16string FolderText() override { return window_.FolderText(); }
  void SetFolderText(std::u16string text) override { window_.SetFolderText(std::move(text)); }
  // Unattended, a list that names active instances is the answer: the product is in use, and
  // the list stays as it is.
  bool ConfirmNoActiveInstances(Path listFile) override;
  // Unattended, a file held by another program is the answer: the product is in use.
  bool AskRetryFileInUse(std::u16string name, std::vector<std::u16string> programs) override;
  void SetStartEnabled(bool enabled) override { window_.SetStartEnabled(enabled); }
  void StartBusyIndicator() override { window_.StartBusyIndicator(); }
  void StopBusyIndicator() override { window_.StopBusyIndicator(); }
  void AddLogLine(std::u16string line) override;
  void AppendLogLine(std::u16string line) override;
  bool DesktopBoxChecked() override { return window_.DesktopBoxChecked(); }
  Status CreateProductShortcut() override { return window_.CreateProductShortcut(); }
  void UpdateProductEntry(ProductEntry entry) override {
    window_.UpdateProductEntry(std::move(entry));
  }
  void ShowStopMessage() override { window_.ShowStopMessage(); }
  void ShowProgress(RunProgress progress) override { window_.ShowProgress(std::move(progress)); }
  void HoldSessionEnd(bool held) override { window_.HoldSessionEnd(held); }
  void CloseWindow() override { window_.CloseWindow(); }

 private:
  RunView& window_;
  RunLog& log_;
  FileSystem& files_;
  const RecordingMode mode_;
};

}  // namespace vi
