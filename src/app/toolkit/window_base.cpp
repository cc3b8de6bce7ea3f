#include "app/toolkit/window_base.h"
#include "core/text/convert.h"

#include "app/program/error_box.h"

namespace vi {
namespace {

// Keeps the owner from taking input while it lives; an owner that was disabled stays so.
class DisabledOwner {
 public:
  explicit DisabledOwner(HWND owner)
      : owner_(owner), wasEnabled_(owner != nullptr && !EnableWindow(owner, FALSE)) {}
  ~DisabledOwner() {
    if (wasEnabled_) EnableWindow(owner_, TRUE);
  }
  DisabledOwner(const DisabledOwner&) = delete;
  DisabledOwner& operator=(const DisabledOwner&) = delete;

 private:
  HWND owner_;
  bool wasEnabled_;
};

}  // namespace

void RegisterClassOnce(const WindowClassDesign& design, WNDPROC procedure) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  if (GetClassInfoExW(instance, design.name, &windowClass)) return;
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hIcon = design.icon;
  windowClass.hbrBackground =
      reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(design.backgroundColor + 1));
  windowClass.lpszClassName = design.name;
  if (!RegisterClassExW(&windowClass))
    EndWithError("Die Fensterklasse kann nicht angemeldet werden."_w);
}

HWND RequireControl(HWND control) {
  if (control == nullptr) EndWithError("Ein Steuerelement kann nicht erzeugt werden."_w);
  return control;
}

WindowBase::~WindowBase() {
  if (window_ == nullptr) return;
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void WindowBase::Create(const WindowClassDesign& design, DWORD exStyle, DWORD style,
                        const wchar_t* title, SIZE frame, HWND owner) {
  RegisterClassOnce(design, &WindowBase::Procedure);
  CreateWindowExW(exStyle, design.name, title, style,
                  (GetSystemMetrics(SM_CXSCREEN) - frame.cx) / 2,
                  (GetSystemMetrics(SM_CYSCREEN) - frame.cy) / 2, frame.cx, frame.cy, owner,
                  nullptr, GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) EndWithError("Das Fenster kann nicht erzeugt werden."_w);
}

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefaultHandling(message, wparam, lparam);
}

LRESULT WindowBase::DefaultHandling(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window_, message, wparam, lparam);
}

LRESULT CALLBACK WindowBase::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* created =
        static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    created->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return self->HandleMessage(message, wparam, lparam);
}

ModalAnswer WindowBase::RunModal(HWND owner) {
  answer_.reset();
  {
    const DisabledOwner disabled(owner);
    ShowWindow(window_, SW_SHOW);
    MSG message{};
    while (!answer_) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got <= 0) {
        // The program is ending: the quit request stays for the main loop.
        if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
        answer_ = ModalAnswer::Closed;
        break;
      }
      if (TakeModalKey(message) || IsDialogMessageW(window_, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // The owner is enabled again before the window goes, so that it becomes the active window.
  ShowWindow(window_, SW_HIDE);
  if (owner != nullptr) SetActiveWindow(owner);
  return *answer_;
}

void WindowBase::EndModal(ModalAnswer answer) {
  answer_ = answer;
  PostMessageW(window_, WM_NULL, 0, 0);
}

}  // namespace vi
