#pragma once
// Shows the ask dialog inside the test program: a thread of its own calls the dialog as the
// installer's window thread would, and the test drives the window it opens by window messages.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "core/ui/modal_result.h"

namespace vi::ui {

class AskRunner {
 public:
  // Starts `body` (which opens one or more ask dialogs) on a new thread.
  explicit AskRunner(std::function<ModalAnswer()> body);
  // Closes every dialog still open and waits for the thread.
  ~AskRunner();
  AskRunner(const AskRunner&) = delete;
  AskRunner& operator=(const AskRunner&) = delete;

  // The shown ask window other than `previous`, waited for at most `milliseconds`; null when
  // none came.
  HWND WaitForForm(HWND previous = nullptr, DWORD milliseconds = 10000) const;
  // What `body` returned, once it has (Closed when it threw); nothing when it still runs after
  // `milliseconds`.
  std::optional<ModalAnswer> Result(DWORD milliseconds = 10000) const;
  // The message of the error that ended `body`, once it has; empty when none did.
  std::wstring Failure() const { return failure_; }

 private:
  static DWORD WINAPI Run(void* self);

  std::function<ModalAnswer()> body_;
  ModalAnswer result_ = ModalAnswer::Closed;
  std::wstring failure_;
  HANDLE thread_{};
};

}  // namespace vi::ui
