#pragma once
// The terms-of-use dialog: the terms in a memo above a panel with an "Ok" button and a check box
// "ablehnen" that takes the button away. It ends with OK or with its close box.

#include <windows.h>

#include "app/toolkit/gdi_handles.h"
#include "app/toolkit/window_base.h"

namespace vi {

class TintroForm : public WindowBase {
 public:
  // Creates the dialog, hidden, centred on the screen and owned by `owner`.
  explicit TintroForm(HWND owner);

  // Shows the dialog with its owner disabled until it ends, and returns the answer: Ok from the
  // Ok button, Closed from the close box.
  ModalAnswer ShowModal();

  HWND Panel1{};
  HWND okBtn{};
  HWND agree{};
  HWND Memo1{};

  // Flips whether the Ok button can be pressed.
  void agreeClick();

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnCommand(int control, WORD notification);
  void OnActivate(bool active, bool minimized);
  void CreateControls();
  void LayoutControls();

  HWND owner_;
  HWND focus_{};           // the control that had the focus when the dialog was deactivated
  FontHandle formFont_;    // the dialog and the memo
  FontHandle panelFont_;   // the panel and the check box
  FontHandle buttonFont_;  // the Ok button
};

}  // namespace vi
