#pragma once
// Identifiers of the installer window's controls, shared with the tests that drive the window.

namespace vi::ids {

inline constexpr wchar_t kInstallFormClass[] = L"TinstallForm";

enum ControlId : int {
  kLabel0 = 101,
  kSuchpathBtn,
  kInfof,
  kDirEd,
  kLbox,
  kDesktopCb,
  kCreateIconsBtn,
  kStartBtn,
  kAgreeBtn,
  kLangbox,
  kActivityIndicator1,
  kProgressBar,
  kProgressText,
  kLboxLabel,
};

}  // namespace vi::ids
