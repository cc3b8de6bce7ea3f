#include "app/run/window_run_view.h"

#include "app/ask/ask_dialog.h"
#include "app/toolkit/common_controls.h"
// shellapi.h needs windows.h first
#include <shellapi.h>

#include "app/installer/install_form.h"
#include "app/installer/shell_link.h"
#include "app/program/product_entry.h"
#include "app/toolkit/plain_message.h"
#include "app/toolkit/wide_text.h"
#include "core/install/active_instances.h"
#include "core/install/retry_line.h"
#include "core/language/catalogue.h"
#include "core/window/error_text.h"
#include "core/window/log_list.h"

namespace vi {

WindowRunView::WindowRunView(TinstallForm& form) : form_(form), window_(form.Handle()) {}

void ServeRunCall(LPARAM call) { (*reinterpret_cast<const FunctionRef<void()>*>(call))(); }

void WindowRunView::OnWindowThread(FunctionRef<void()> body) {
  SendMessageW(window_, kRunCallMessage, 0, reinterpret_cast<LPARAM>(&body));
}

void WindowRunView::ShowMessage(std::u16string text) {
  OnWindowThread([&] { ShowTitledMessage(form_.Handle(), text, MB_OK); });
}

bool WindowRunView::ShellOpen(const Path& file, const std::u16string& parameters,
                              const Path& directory) {
  bool accepted = false;
  OnWindowThread([&] {
    const HINSTANCE result = ShellExecuteW(form_.Handle(), nullptr, Wide(file),
                                           parameters.empty() ? nullptr : Wide(parameters),
                                           Wide(directory), SW_SHOWNORMAL);
    accepted = reinterpret_cast<INT_PTR>(result) > 32;
  });
  return accepted;
}

Language WindowRunView::CurrentLanguage() {
  Language language{};
  OnWindowThread([&] { language = form_.CurrentLanguage(); });
  return language;
}

std::u16string WindowRunView::FolderText() {
  std::u16string text;
  OnWindowThread([&] { text = WindowText(form_.dirEd); });
  return text;
}

void WindowRunView::SetFolderText(std::u16string text) {
  OnWindowThread([&] { form_.SetFolderTextDuringRun(text); });
}

bool WindowRunView::ConfirmNoActiveInstances(Path listFile) {
  OnWindowThread([&] {
    const Language language = form_.CurrentLanguage();
    vi::ConfirmNoActiveInstances(listFile, language, form_.Files(),
                                 [&](std::u16string_view caption, std::u16string_view message) {
                                   return AskDialog(form_.Handle(), language, caption, message, u"",
                                                    0);
                                 });
    form_.LockForRun(true);
  });
  return true;
}

void WindowRunView::SetStartEnabled(bool enabled) {
  OnWindowThread([&] { form_.SetStartEnabledAfterRun(enabled); });
}

void WindowRunView::StartBusyIndicator() {
  OnWindowThread([&] { form_.Animate(true); });
}

void WindowRunView::StopBusyIndicator() {
  OnWindowThread([&] { form_.Animate(false); });
}

void WindowRunView::AddLogLine(std::u16string line) {
  OnWindowThread([&] { vi::AddLogLine(form_.lboxList, line, 0); });
}

std::u16string WindowRunView::RetryLineFor(const RetryNotice& notice) {
  std::u16string line;
  OnWindowThread([&] { line = RetryLine(notice, form_.CurrentLanguage()); });
  return line;
}

void WindowRunView::AppendLogLine(std::u16string line) {
  OnWindowThread([&] { form_.lboxList.Append(line); });
}

bool WindowRunView::DesktopBoxChecked() {
  bool checked = false;
  OnWindowThread(
      [&] { checked = SendMessageW(form_.desktopCb, BM_GETCHECK, 0, 0) == BST_CHECKED; });
  return checked;
}

Status WindowRunView::CreateProductShortcut() {
  Status created;
  OnWindowThread([&] { created = ProductShortcut(WindowText(form_.dirEd)); });
  return created;
}

void WindowRunView::UpdateProductEntry(ProductEntry entry) {
  OnWindowThread([&] {
    const std::u16string folder = WindowText(form_.dirEd);
    UpdateUninstallEntry(folder, entry);
    if (entry.version.empty()) static_cast<void>(ProductShortcut(folder, true));
  });
}

void WindowRunView::ShowStopMessage() {
  OnWindowThread([&] {
    ShowTitledMessage(form_.Handle(), TextOf(form_.CurrentLanguage(), Text::StopMessage), MB_OK);
  });
}

// The run reports progress far more often than a person can read it; the window looks at the
// latest report when it may change the display.
void WindowRunView::ShowProgress(RunProgress progress) {
  const std::lock_guard held(progressLock_);
  latestProgress_ = std::move(progress);
}

const ProgressDisplay* WindowRunView::ProgressToShow(Language language) {
  const std::lock_guard held(progressLock_);
  if (!latestProgress_) return nullptr;
  return meter_.Update(*latestProgress_, ProgressMeter::Clock::now(), language);
}

void WindowRunView::HoldSessionEnd(bool held) {
  OnWindowThread([&] { form_.HoldSessionEnd(held); });
}

void WindowRunView::CloseWindow() {
  OnWindowThread([&] { closeRequested_ = true; });
}

}  // namespace vi
