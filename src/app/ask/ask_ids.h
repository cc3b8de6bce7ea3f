#pragma once
// Identifiers of the ask dialog's window class and controls, shared with the tests that drive it.

namespace vi::ask_ids {

inline constexpr wchar_t kAskFormClass[] = L"TaskForm";

enum ControlId : int {
  kOkBtn = 201,
  kNoBtn,
  kAbortBtn,
  kLbox,
};

}  // namespace vi::ask_ids
