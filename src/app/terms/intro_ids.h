#pragma once
// Identifiers of the terms dialog and its controls, shared with the tests that drive it.

namespace vi::intro_ids {

inline constexpr wchar_t kIntroFormClass[] = L"TintroForm";
inline constexpr wchar_t kPanelClass[] = L"TintroPanel";

enum ControlId : int {
  kOkBtn = 1,  // IDOK: what Enter presses
  kPanel1 = 201,
  kAgree,
  kMemo1,
};

}  // namespace vi::intro_ids
