#pragma once
// The ask dialog's window: a question in an owner-drawn list of markup lines above OK, No and an
// optional third button, arranged as the core's AskLayout says.

#include <windows.h>

#include <optional>

#include "app/toolkit/gdi_canvas.h"
#include "app/toolkit/gdi_handles.h"
#include "app/toolkit/native_list_box.h"
#include "app/toolkit/window_base.h"
#include "core/ask/ask_layout.h"

namespace vi {

class TaskForm : public WindowBase {
 public:
  // Creates the hidden window, owned by `owner` (may be null), with its controls as laid out.
  TaskForm(HWND owner, const AskLayout& layout);

  // Shows the window centred and runs its own message loop until a button with a modal result is
  // pressed or the window is closed; the owner takes no input meanwhile. Returns the result.
  ModalAnswer ShowModal();

  HWND OkBtn{};
  HWND NoBtn{};
  HWND AbortBtn{};
  HWND lbox{};
  // The question's lines as the core sees them.
  NativeListBox lboxList;

  void lboxDrawItem(GdiCanvas& canvas, int index, const RECT& rect);

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

  // Message handlers; nothing means the default handling.
  std::optional<LRESULT> OnActivate(WPARAM, LPARAM);
  std::optional<LRESULT> OnClose(WPARAM, LPARAM);
  std::optional<LRESULT> OnCommand(WPARAM, LPARAM);
  std::optional<LRESULT> OnDrawItem(WPARAM, LPARAM);
  std::optional<LRESULT> OnControlColor(WPARAM, LPARAM);

  static const MessageRoute<TaskForm> kMessageRoutes[];

  void CreateControls(const AskLayout& layout);
  // Enter presses the focused button, Esc the cancel button; true when the key was taken.
  bool TakeModalKey(const MSG& message) override;

  HWND owner_;
  bool noIsCancel_;
  HWND focus_{};         // the control with the keyboard focus while the window is active
  FontHandle font_;      // the buttons
  FontHandle listFont_;  // lbox
  ImageListHandle okPicture_;
  ImageListHandle noPicture_;
  ImageListHandle abortPicture_;
};

}  // namespace vi
