#pragma once
// The terms-of-use dialog: the terms in a memo above a panel with an "Ok" button and a check box
// "ablehnen" that takes the button away. It ends with OK or with its close box.

#include <windows.h>

#include <optional>

#include "app/gdi_handles.h"

namespace vi {

class TintroForm {
 public:
  // Creates the dialog, hidden, centred on the screen and owned by `owner`.
  explicit TintroForm(HWND owner);
  ~TintroForm();
  TintroForm(const TintroForm&) = delete;
  TintroForm& operator=(const TintroForm&) = delete;

  // Shows the dialog with its owner disabled until it ends, and returns the modal result:
  // kModalOk from the Ok button, kModalClosed from the close box.
  int ShowModal();

  HWND Panel1{};
  HWND okBtn{};
  HWND agree{};
  HWND Memo1{};

  // Flips whether the Ok button can be pressed.
  void agreeClick();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  std::optional<LRESULT> Dispatch(UINT message, WPARAM wparam, LPARAM lparam);
  void OnCommand(int control, WORD notification);
  void OnActivate(bool active, bool minimized);
  void CreateControls(HINSTANCE instance);
  void LayoutControls();
  void PaintInnerBorder();
  void RunModalLoop();

  HWND owner_;
  HWND window_{};
  int modalResult_ = 0;    // 0 while the dialog runs
  HWND focus_{};           // the control that had the focus when the dialog was deactivated
  FontHandle formFont_;    // the dialog and the memo
  FontHandle panelFont_;   // the panel and the check box
  FontHandle buttonFont_;  // the Ok button
};

}  // namespace vi
