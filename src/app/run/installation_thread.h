#pragma once
// One installation run, or the uninstaller's, on a thread of its own, reaching the window only
// through its view.

#include <windows.h>

#include <memory>

#include "app/run/window_run_view.h"
#include "core/install/installation_run.h"
#include "core/install/settings.h"
#include "core/net/cancel_token.h"
#include "core/session/recorded_run_view.h"
#include "platform/win32/handles.h"

namespace vi {

class InstallationThread {
 public:
  // Starts the run; when it ends, the window receives kRunEndedMessage.
  static Result<std::unique_ptr<InstallationThread>> Start(TinstallForm& form,
                                                           InstallerSettings settings);
  // Cancels a run still working and waits for it.
  ~InstallationThread();
  InstallationThread(const InstallationThread&) = delete;
  InstallationThread& operator=(const InstallationThread&) = delete;

  // Asks the run to stop: it ends before the next file, or within the current transfer.
  void Cancel() { cancel_.Cancel(); }
  // Returns once the run has ended; meanwhile the calling window thread serves its messages
  // (the run's calls among them).
  void Wait();
  // After the end: the outcome, or the error that broke the run off.
  const Result<RunOutcome>& Outcome() const { return outcome_; }
  bool CloseRequested() const { return view_.CloseRequested(); }
  // The window's view of the run; on the window's thread.
  WindowRunView& View() { return view_; }

 private:
  InstallationThread(TinstallForm& form, InstallerSettings settings);
  static DWORD WINAPI Entry(void* self);
  Result<RunOutcome> Run();

  TinstallForm& form_;  // its session only, which any thread may use
  HWND window_;
  WindowRunView view_;
  RecordedRunView recorded_;  // the window's view as the run sees it
  FileSystem& files_;
  const InstallerSettings settings_;
  CancelToken cancel_;
  Result<RunOutcome> outcome_ = RunOutcome::Cancelled;  // until the run tells otherwise
  FileHandle thread_;
};

}  // namespace vi
