#pragma once
// The installer window as the installation run sees it, for a run on another thread: every call
// is carried to the window's thread by a sent message and served there, so the window's
// questions and messages keep their order and stay modal to it. Progress alone is only kept,
// for the window to look at when it may change its display.

#include <windows.h>

#include <mutex>
#include <optional>

#include "core/function_ref.h"
#include "core/install/ftp_remote_files.h"
#include "core/install/run_display.h"
#include "core/install/run_view.h"
#include "core/sync/spin_lock.h"

namespace vi {

class TinstallForm;

// Carries a FunctionRef<void()>* to the window's thread; the window runs it.
inline constexpr UINT kRunCallMessage = WM_APP + 1;
// Posted by the run's thread when the run has ended.
inline constexpr UINT kRunEndedMessage = WM_APP + 2;

class WindowRunView : public RunView {
 public:
  // Made on the window's thread.
  explicit WindowRunView(TinstallForm& form);

  // The window serves its messages all along; a copy need not make room for them.
  void ShowMessage(std::u16string text) override;
  bool ShellOpen(const Path& file, const std::u16string& parameters,
                 const Path& directory) override;
  Language CurrentLanguage() override;
  void HoldSessionEnd(bool held) override;
  std::u16string FolderText() override;
  void SetFolderText(std::u16string text) override;
  bool ConfirmNoActiveInstances(Path listFile) override;
  bool AskRetryFileInUse(std::u16string name, std::vector<std::u16string> programs) override;
  void SetStartEnabled(bool enabled) override;
  void StartBusyIndicator() override;
  void StopBusyIndicator() override;
  void AddLogLine(std::u16string line) override;
  void AppendLogLine(std::u16string line) override;
  bool DesktopBoxChecked() override;
  Status CreateProductShortcut() override;
  void UpdateProductEntry(ProductEntry entry) override;
  void ShowStopMessage() override;
  void ShowProgress(RunProgress progress) override;
  void CloseWindow() override;

  // The question for the proxy's credentials, with `user` as given so far; true for OK, with
  // what was typed in `user` and `password`.
  bool AskProxyLogin(std::u16string_view answer, std::string& user, std::string& password);

  // The log line for a retry, in the window's language.
  std::u16string RetryLineFor(const RetryNotice& notice);

  // What the window shows now of the latest progress the run reported; nothing when that stays
  // as it is. Called on the window's thread, as often as the display may change.
  const ProgressDisplay* ProgressToShow(Language language);

  // Whether the run asked for the window to close; read on the window's thread after the run.
  bool CloseRequested() const { return closeRequested_; }

 private:
  // Runs `body` on the window's thread and waits for it.
  void OnWindowThread(FunctionRef<void()> body);

  TinstallForm& form_;  // touched only on the window's thread
  const HWND window_;
  SpinLock progressLock_;  // guards latestProgress_, which the run's thread sets
  std::optional<RunProgress> latestProgress_;
  ProgressMeter meter_;  // used on the window's thread only, under the lock
  bool closeRequested_ = false;
};

// Serves a kRunCallMessage on the window's thread.
void ServeRunCall(LPARAM call);

}  // namespace vi
