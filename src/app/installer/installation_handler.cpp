// The installation run started by the Installation button. The run works on a thread of its
// own and reaches the window through its view; meanwhile the window stays responsive, shows the
// run's progress, and keeps the controls that could change the folder or start another run
// from taking input. Closing the window during a run offers to stop it.

#include <memory>

#include "app/installer/install_form.h"
#include "app/program/error_box.h"
#include "app/program/session.h"
#include "app/run/installation_thread.h"
#include "app/run/window_run_view.h"
#include "app/toolkit/common_controls.h"
#include "app/toolkit/plain_message.h"
#include "app/toolkit/wide_text.h"
#include "core/install/run_display.h"
#include "core/language/catalogue.h"
#include "core/text/convert.h"
#include "core/window/error_text.h"
#include "core/window/log_list.h"

namespace vi {

void TinstallForm::startBtnClick() {
  if (const Status started = StartRun(); !started) ShowErrorBox(started.error().message());
}

Status TinstallForm::StartRun() {
  // Settings that are missing or unusable end the click here, before anything is touched.
  Result<InstallerSettings> settings = session_.LoadSettings(Files());
  if (!settings) return settings.error();
  session_.Log().Write("Target folder: "_w + WindowText(dirEd));
  // The controls are locked once the active-instance question is answered (LockForRun).
  startEnabledAfterRun_ = IsWindowEnabled(startBtn) != FALSE;
  Result<std::unique_ptr<InstallationThread>> run =
      InstallationThread::Start(*this, std::move(*settings));
  if (!run) return run.error();
  run_ = std::move(*run);
  return {};
}

void TinstallForm::SetStartEnabledAfterRun(bool enabled) {
  startEnabledAfterRun_ = enabled;
  // Until the controls are locked (the active-instance question answered), it shows the state.
  EnableWindow(startBtn, enabled && IsWindowEnabled(dirEd));
}

void TinstallForm::SetFolderTextDuringRun(const std::u16string& text) {
  EnableWindow(startBtn, startEnabledAfterRun_);
  SetWindowTextW(dirEd, Wide(text));
  SetStartEnabledAfterRun(IsWindowEnabled(startBtn) != FALSE);
}

void TinstallForm::LockForRun(bool locked) {
  // The focus leaves the controls that the run locks for the log, and comes back after the run.
  const HWND focus = GetFocus();
  const bool refocus =
      focus == nullptr ||
      (locked ? focus == dirEd || focus == suchpathBtn || focus == startBtn : focus == lbox);
  const bool folderFixed = locked || session_.Options().uninstall;
  EnableWindow(dirEd, !folderFixed);
  EnableWindow(suchpathBtn, !folderFixed);
  EnableWindow(startBtn, !locked && startEnabledAfterRun_);
  SendMessageW(progressBar, PBM_SETRANGE32, 0, kProgressRange);
  SendMessageW(progressBar, PBM_SETPOS, 0, 0);
  SetWindowTextW(progressText, L"");
  ShowWindow(progressBar, locked ? SW_SHOW : SW_HIDE);
  ShowWindow(progressText, locked ? SW_SHOW : SW_HIDE);
  if (refocus) {
    MoveFocus(IsWindowEnabled(startBtn) ? startBtn : folderFixed ? lbox : suchpathBtn);
  }
}

std::optional<LRESULT> TinstallForm::OnRunCall(WPARAM, LPARAM call) {
  servingRunCall_ = true;
  ServeRunCall(call);
  servingRunCall_ = false;
  return 0;
}

std::optional<LRESULT> TinstallForm::OnRunEnded(WPARAM, LPARAM) {
  // While the window stops the run, it ends the run itself.
  if (run_ && !stopping_) EndRun();
  return 0;
}

void TinstallForm::EndRun() {
  const std::unique_ptr<InstallationThread> run = std::move(run_);
  run->Wait();
  LockForRun(false);
  const Result<RunOutcome>& outcome = run->Outcome();
  if (outcome) {
    session_.SetExitCode(ExitCodeOf(*outcome));
  } else {
    session_.SetExitCode(ExitCode::Failed);
    ShowErrorBox(outcome.error().message());  // what broke the run off
  }
  // Unattended, nobody is there to close the window after a failed run.
  if (run->CloseRequested() || session_.Unattended()) SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

namespace {

// A box of Yes and No has no cancel button, so Escape does nothing there by itself: while the
// question is open, Escape answers No. A question of the run shown meanwhile keeps its own Escape.
LRESULT CALLBACK EscapeAnswersNo(int code, WPARAM wparam, LPARAM lparam) {
  const auto& message = *reinterpret_cast<const MSG*>(lparam);
  const HWND box = GetAncestor(message.hwnd, GA_ROOT);
  if (code == MSGF_DIALOGBOX && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
      GetDlgItem(box, IDNO) != nullptr) {
    PostMessageW(box, WM_COMMAND, IDNO, 0);
    return TRUE;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

bool TinstallForm::StopRunBeforeClosing() {
  // While the run asks a question, it cannot be waited for; the question comes first.
  if (askingToStop_ || stopping_ || servingRunCall_) return false;
  askingToStop_ = true;
  // No is the default: Enter and Escape go on with the run. Unattended, closing is the answer.
  const std::unique_ptr<std::remove_pointer_t<HHOOK>, decltype(&UnhookWindowsHookEx)> escape(
      SetWindowsHookExW(WH_MSGFILTER, &EscapeAnswersNo, nullptr, GetCurrentThreadId()),
      &UnhookWindowsHookEx);
  const int answer = ShowTitledMessage(Handle(), TextOf(language_, Text::StopRunQuestion),
                                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDYES);
  askingToStop_ = false;
  if (Handle() == nullptr || answer != IDYES) return false;  // closed meanwhile, or go on
  if (run_ != nullptr) StopRun();                            // unless the run ended meanwhile
  return true;
}

void TinstallForm::StopRun() {
  stopping_ = true;
  run_->Cancel();
  run_->Wait();
  stopping_ = false;
  // A run that had installed before it saw the request ends as it really did.
  const ExitCode code = ExitCodeOfStoppedRun(run_->Outcome());
  run_.reset();
  session_.SetExitCode(code);
  if (code != ExitCode::Cancelled) return;
  const std::u16string_view stoppedLine = TextOf(language_, Text::RunStoppedLine);
  AddLogLine(lboxList, stoppedLine, 0);
  session_.Log().Write(stoppedLine);
}

void TinstallForm::HoldSessionEnd(bool held) {
  sessionEndHeld_ = held;
  if (held) {
    const std::u16string reason(TextOf(language_, Text::ReplacingFiles));
    ShutdownBlockReasonCreate(Handle(), Wide(reason));
  } else {
    ShutdownBlockReasonDestroy(Handle());
  }
}

std::optional<LRESULT> TinstallForm::OnQueryEndSession(WPARAM, LPARAM) {
  if (sessionEndHeld_) return FALSE;
  // A run that asks a question waits for this thread, so it cannot be waited for here; it replaces
  // no files meanwhile, and stops once the question is answered.
  if (run_ == nullptr || stopping_) return TRUE;
  if (servingRunCall_) {
    run_->Cancel();
  } else {
    StopRun();
  }
  return TRUE;
}

}  // namespace vi
