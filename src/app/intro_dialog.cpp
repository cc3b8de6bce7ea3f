/*
 * Builds a modal dialog from plain windows instead of a dialog template and runs its message loop.
 * The constructor creates the hidden window and its controls. ShowModal then pumps messages until
 * a handler sets modalResult_ to something other than 0. WindowProc finds the object through the
 * window's user data and hands messages to Dispatch, where an empty result means default handling.
 * The button and the check box sit on a panel, which forwards their notifications to the dialog.
 * The window outlives a ShowModal call and goes with the object or its owner.
 */
#include "app/intro_dialog.h"

#include <algorithm>

#include "app/error_boundary.h"
#include "app/form_layout.h"
#include "app/intro_ids.h"
#include "core/error.h"
#include "core/ui/modal_result.h"

namespace vi {
namespace {

static_assert(intro_ids::kOkBtn == IDOK);

// The designed client area, inside an inner border of the dialog's colour, at 96 dots per inch.
constexpr int kClientWidth = 588, kClientHeight = 347;
// Added outside the client size when the window is created and taken off again in WM_NCCALCSIZE,
// so both places must use the same value.
constexpr int kInnerBorder = 2;
constexpr int kPanelHeight = 40;

constexpr DWORD kDialogStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

constexpr wchar_t kTermsText[] = L"NUTZUNGSBEDINGUNGEN -> intro";

// The panel passes what its controls tell it on to the dialog.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wparam, LPARAM lparam) {
  // Controls notify only their direct parent. Without this forwarding, clicks on okBtn and agree
  // would end at the panel and never reach OnCommand.
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return SendMessageW(GetParent(panel), message, wparam, lparam);
    default:
      return DefWindowProcW(panel, message, wparam, lparam);
  }
}

void RegisterClassOnce(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, int colour) {
  WNDCLASSEXW windowClass{};
  if (GetClassInfoExW(instance, name, &windowClass)) return;
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // Windows expects a system colour as its index plus one, so that index 0 is not taken for "no
  // brush"; COLOR_BTNFACE, 15, is passed as 16.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(colour + 1));
  windowClass.lpszClassName = name;
  if (!RegisterClassExW(&windowClass)) {
    throw InstallerError(u"The window class of the terms dialog cannot be registered");
  }
}

FontHandle DialogFont(const wchar_t* face, BYTE charSet) {
  // A negative height asks for the character height without internal leading; a positive one would
  // mean the whole cell and give smaller letters.
  return FontHandle(CreateFontW(-Scaled(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charSet,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, face));
}

HWND CreateControl(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style,
                   HWND parent, int id, HINSTANCE instance, HFONT font) {
  const HWND control =
      CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (control == nullptr) throw InstallerError(u"The terms dialog cannot be created");
  // WM_SETFONT does not hand over ownership: the font must live as long as the control uses it,
  // which is why the fonts are members of the form.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// The device context of a whole window, frame included.
class WholeWindowDc {
 public:
  explicit WholeWindowDc(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
  ~WholeWindowDc() { ReleaseDC(window_, dc_); }
  WholeWindowDc(const WholeWindowDc&) = delete;
  WholeWindowDc& operator=(const WholeWindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Keeps a window disabled for the time of a modal dialog.
class DisabledWhile {
 public:
  explicit DisabledWhile(HWND window) : window_(window) { EnableWindow(window_, FALSE); }
  // Enables the window whatever its state was before, and also when the loop is left by an
  // exception.
  ~DisabledWhile() { EnableWindow(window_, TRUE); }
  DisabledWhile(const DisabledWhile&) = delete;
  DisabledWhile& operator=(const DisabledWhile&) = delete;

 private:
  HWND window_;
};

}  // namespace

TintroForm::TintroForm(HWND owner) : owner_(owner) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterClassOnce(instance, intro_ids::kIntroFormClass, &TintroForm::WindowProc,
                    COLOR_ACTIVEBORDER);
  RegisterClassOnce(instance, intro_ids::kPanelClass, &PanelProc, COLOR_BTNFACE);
  RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
  AdjustWindowRectEx(&frame, kDialogStyle, FALSE, 0);
  // Makes room for the inner border on all four sides: at 96 dots per inch, a client width of 588
  // needs 592 plus the frame.
  InflateRect(&frame, Scaled(kInnerBorder), Scaled(kInnerBorder));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  CreateWindowExW(
      0, intro_ids::kIntroFormClass, L"", kDialogStyle, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
      (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner, nullptr, instance, this);
  // The returned handle is not needed: WindowProc stores it in window_ during WM_NCCREATE, and
  // WM_NCDESTROY clears it again if creation fails later.
  if (window_ == nullptr) throw InstallerError(u"The terms dialog cannot be created");
  try {
    CreateControls(instance);
  } catch (...) {
    DestroyWindow(window_);  // no destructor runs for an object whose constructor threw
    throw;
  }
  LayoutControls();
}

TintroForm::~TintroForm() {
  // window_ is already null if Windows destroyed the dialog together with its owner. The
  // destructor body runs before the members are released, so the controls are gone before their
  // fonts.
  if (window_ != nullptr) DestroyWindow(window_);
}

void TintroForm::CreateControls(HINSTANCE instance) {
  formFont_ = DialogFont(L"Arial", ANSI_CHARSET);
  panelFont_ = DialogFont(L"Arial", DEFAULT_CHARSET);
  buttonFont_ = DialogFont(L"MS Sans Serif", ANSI_CHARSET);
  // In keyboard order: the panel with the button and the check box, then the memo.
  Panel1 = CreateControl(WS_EX_CONTROLPARENT, intro_ids::kPanelClass, L"", 0, window_,
                         intro_ids::kPanel1, instance, panelFont_.get());
  okBtn = CreateControl(0, L"BUTTON", L"Ok", WS_TABSTOP | BS_DEFPUSHBUTTON, Panel1,
                        intro_ids::kOkBtn, instance, buttonFont_.get());
  agree = CreateControl(0, L"BUTTON", L"ablehnen", WS_TABSTOP | BS_AUTOCHECKBOX, Panel1,
                        intro_ids::kAgree, instance, panelFont_.get());
  Memo1 = CreateControl(0, L"EDIT", kTermsText,
                        WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                        window_, intro_ids::kMemo1, instance, formFont_.get());
  // These positions are relative to Panel1, so the two controls move with it and LayoutControls
  // need not touch them.
  SetWindowPos(okBtn, nullptr, Scaled(248), Scaled(5), Scaled(89), Scaled(31), SWP_NOZORDER);
  SetWindowPos(agree, nullptr, Scaled(24), Scaled(13), Scaled(70), Scaled(17), SWP_NOZORDER);
}

// The panel lies along the bottom of the client area; the memo fills the rest.
void TintroForm::LayoutControls() {
  RECT client{};
  GetClientRect(window_, &client);
  // In a window dragged very low the panel takes the whole height and the memo gets none. At a
  // client height of 347 and 96 dots per inch, the panel starts at 307, leaving 307 for the memo.
  const int panelHeight = std::min(Scaled(kPanelHeight), static_cast<int>(client.bottom));
  SetWindowPos(Panel1, nullptr, 0, client.bottom - panelHeight, client.right, panelHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(Memo1, nullptr, 0, 0, client.right, client.bottom - panelHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The inner border lies between the frame and the client area, in the dialog's colour.
void TintroForm::PaintInnerBorder() {
  RECT window{}, client{};
  GetWindowRect(window_, &window);
  GetClientRect(window_, &client);
  MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  // A window device context has its origin at the window's corner. With the window at 100,100 and
  // the client area at 110,133 on the screen, the client area starts at 10,33 here.
  OffsetRect(&client, -window.left, -window.top);
  RECT border = client;
  InflateRect(&border, Scaled(kInnerBorder), Scaled(kInnerBorder));
  const WholeWindowDc dc(window_);
  // Cuts the client area out of the clipping region, so that the fill below colours only the ring
  // around it and not the controls.
  ExcludeClipRect(dc.get(), client.left, client.top, client.right, client.bottom);
  FillRect(dc.get(), &border, GetSysColorBrush(COLOR_ACTIVEBORDER));
}

int TintroForm::ShowModal() {
  // A result left from an earlier showing would end the loop at once.
  modalResult_ = 0;
  RunModalLoop();
  // Hidden only after the owner is enabled again, so that the owner takes the activation back.
  ShowWindow(window_, SW_HIDE);
  return modalResult_;
}

void TintroForm::RunModalLoop() {
  const DisabledWhile ownerDisabled(owner_);
  ShowWindow(window_, SW_SHOW);
  MSG message{};
  while (modalResult_ == 0) {
    // No window filter: the thread's other windows must keep getting their messages while the
    // dialog is open.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program is ending: the quit request stays for the main loop.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      modalResult_ = kModalClosed;
      break;
    }
    // Handles Tab, Enter and the other dialog keys. A message it has processed must not be
    // dispatched a second time.
    if (IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Flips the button's own state without reading the check box. The two stay in step because the
// button starts enabled, the box starts unchecked, and each click changes both.
void TintroForm::agreeClick() { EnableWindow(okBtn, !IsWindowEnabled(okBtn)); }

LRESULT CALLBACK TintroForm::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The first message that carries the object's address. Messages sent before it find no form and
  // get the default handling.
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams;
    static_cast<TintroForm*>(created)->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* form = reinterpret_cast<TintroForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form != nullptr) {
    const std::optional<LRESULT> result = CatchAtBoundary(
        [&] { return form->Dispatch(message, wparam, lparam); }, std::optional<LRESULT>{0});
    // An answer of 0 counts as handled; only an empty optional goes on to DefWindowProcW.
    if (result) return *result;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

std::optional<LRESULT> TintroForm::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCALCSIZE: {
      const LRESULT result = DefWindowProcW(window_, message, wparam, lparam);
      // With wparam set, the first rectangle of the structure is the one to change; otherwise
      // lparam points to the rectangle itself. The default handling has already reduced it to the
      // area inside the frame.
      RECT& client = wparam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]
                            : *reinterpret_cast<RECT*>(lparam);
      InflateRect(&client, -Scaled(kInnerBorder), -Scaled(kInnerBorder));
      return result;
    }
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
      // The default handling draws the frame first, then the border is painted again. Its result
      // must be passed on, since for WM_NCACTIVATE a FALSE could refuse the change.
      const LRESULT result = DefWindowProcW(window_, message, wparam, lparam);
      PaintInnerBorder();
      return result;
    }
    case WM_SIZE:
      LayoutControls();
      return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wparam) != WA_INACTIVE, HIWORD(wparam) != 0);
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case DM_GETDEFID:
      // Tells IsDialogMessageW which command Enter stands for, as this window has no dialog
      // procedure to answer it.
      return MAKELRESULT(intro_ids::kOkBtn, DC_HASDEFID);
    case WM_CLOSE:
      // Only ends the loop. The default handling would destroy the window, which ShowModal still
      // hides afterwards.
      modalResult_ = kModalClosed;
      return 0;
    case WM_NCDESTROY:
      // The last message of the window: cutting both links keeps later calls from using a dead
      // handle or object.
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The control that had the focus gets it back when the dialog is activated again; at first
// that is the Ok button.
void TintroForm::OnActivate(bool active, bool minimized) {
  if (!active) {
    const HWND focus = GetFocus();
    // IsChild also accepts controls inside the panel. A focus outside the dialog leaves the
    // remembered control unchanged.
    if (IsChild(window_, focus)) focus_ = focus;
  } else if (!minimized) {
    SetFocus(IsWindow(focus_) ? focus_ : okBtn);
  }
}

// Escape (IDCANCEL) does nothing: the dialog has no cancel button.
void TintroForm::OnCommand(int control, WORD notification) {
  if (notification != BN_CLICKED) return;
  // Enter can send this command without going through the button, so a disabled button has to be
  // checked for here.
  if (control == intro_ids::kOkBtn && IsWindowEnabled(okBtn)) modalResult_ = kModalOk;
  if (control == intro_ids::kAgree) agreeClick();
}

}  // namespace vi
