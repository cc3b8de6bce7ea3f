/*
 * Runs a callable that opens dialogs on a thread of its own, so that the creating thread stays
 * free to find the window and drive it by messages. The answer and the error text are stored
 * without a lock: Result waits for the thread's end before it reads, while Failure does not wait
 * and is meaningful once Result has returned a value.
 */
#include "ui/ask_runner.h"

#include <cstring>
#include <stdexcept>

#include "app/ask/ask_ids.h"

namespace vi::ui {
namespace {

// The ask window of this process on another thread, shown and not `previous`.
HWND FindForm(HWND previous) {
  // Handing the last hit back continues the search behind it, so a window of the same class in
  // another process is stepped over.
  HWND form = nullptr;
  while ((form = FindWindowExW(nullptr, form, ask_ids::kAskFormClass, nullptr)) != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(form, &process);
    if (process == GetCurrentProcessId() && form != previous && IsWindowVisible(form)) return form;
  }
  return nullptr;
}

}  // namespace

AskRunner::AskRunner(std::function<ModalAnswer()> body) : body_(std::move(body)) {
  thread_ = CreateThread(nullptr, 0, &AskRunner::Run, this, 0, nullptr);
  if (thread_ == nullptr) throw std::runtime_error("cannot start the dialog's thread");
}

AskRunner::~AskRunner() {
  // Up to 100 waits of 100 ms, about ten seconds. The close is posted again each round because the
  // body may open another dialog after one has closed.
  for (int tries = 0; tries < 100 && WaitForSingleObject(thread_, 100) == WAIT_TIMEOUT; ++tries) {
    if (const HWND form = FindForm(nullptr)) PostMessageW(form, WM_CLOSE, 0, 0);
  }
  CloseHandle(thread_);
}

DWORD WINAPI AskRunner::Run(void* self) {
  auto* runner = static_cast<AskRunner*>(self);
  try {
    runner->result_ = runner->body_();
  } catch (const std::exception& error) {
    runner->failure_ = std::wstring(error.what(), error.what() + std::strlen(error.what()));
  }
  return 0;
}

HWND AskRunner::WaitForForm(HWND previous, DWORD milliseconds) const {
  // The unsigned difference stays right when the tick count wraps to zero.
  const DWORD start = GetTickCount();
  HWND form = nullptr;
  while ((form = FindForm(previous)) == nullptr && GetTickCount() - start < milliseconds &&
         WaitForSingleObject(thread_, 20) == WAIT_TIMEOUT) {
  }
  // A message answered means that the dialog has been shown and waits in its loop.
  DWORD_PTR answer = 0;
  if (form != nullptr) SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  return form;
}

std::optional<ModalAnswer> AskRunner::Result(DWORD milliseconds) const {
  if (WaitForSingleObject(thread_, milliseconds) != WAIT_OBJECT_0) return std::nullopt;
  return result_;
}

}  // namespace vi::ui
