#pragma once
// A top-level window of the program: owns its handle, registers its class once, hands every
// message to a member handler, and runs the one modal loop.

#include <windows.h>

#include <cstddef>
#include <optional>

#include "core/ui/modal_result.h"

namespace vi {

struct WindowClassDesign {
  const wchar_t* name;
  int backgroundColor;  // a system colour index
  HICON icon = nullptr;
};

// Registers a class of that design for the procedure, unless a class of that name is there.
void RegisterClassOnce(const WindowClassDesign& design, WNDPROC procedure);

// The control; the program ends with an error when it could not be created.
HWND RequireControl(HWND control);

// A row of a window's table of message handlers. A handler that gives nothing leaves the message
// to the default handling.
template <class Window>
struct MessageRoute {
  UINT message;
  std::optional<LRESULT> (Window::*handle)(WPARAM, LPARAM);
};

// What the table's handler of the message gives; nothing when the table has none for it.
template <class Window, std::size_t N>
std::optional<LRESULT> RouteMessage(Window& window, const MessageRoute<Window> (&routes)[N],
                                    UINT message, WPARAM wparam, LPARAM lparam) {
  for (const MessageRoute<Window>& route : routes) {
    if (route.message == message) return (window.*route.handle)(wparam, lparam);
  }
  return std::nullopt;
}

class WindowBase {
 public:
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  HWND Handle() const { return window_; }

 protected:
  WindowBase() = default;
  // Destroys the window; no message reaches the object from then on.
  virtual ~WindowBase();

  // Creates the window of the class design with the given outer size, centred on the screen.
  // Call it from the derived constructor: messages of the creation reach HandleMessage.
  void Create(const WindowClassDesign& design, DWORD exStyle, DWORD style, const wchar_t* title,
              SIZE frame, HWND owner);

  // A message for the window; the default handling unless overridden.
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT DefaultHandling(UINT message, WPARAM wparam, LPARAM lparam);

  // Shows the window with `owner` (may be null) disabled, and pumps messages until EndModal or
  // the end of the program; then hides the window and gives the activation back to the owner.
  ModalAnswer RunModal(HWND owner);
  // Ends the modal loop; safe while a sent message is handled.
  void EndModal(ModalAnswer answer);
  // A key the window handles itself during the modal loop; true when it was taken.
  virtual bool TakeModalKey(const MSG&) { return false; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HWND window_{};
  std::optional<ModalAnswer> answer_;
};

}  // namespace vi
