#include "app/terms/intro_dialog.h"

#include <algorithm>

#include "app/terms/intro_ids.h"
#include "app/toolkit/designed_font.h"
#include "app/toolkit/inner_border.h"
#include "app/toolkit/scaled.h"

namespace vi {
namespace {

static_assert(intro_ids::kOkBtn == IDOK);

// The designed client area, inside the inner border, at 96 dots per inch.
constexpr int kClientWidth = 588, kClientHeight = 347;
constexpr int kPanelHeight = 40;

constexpr DWORD kDialogStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

constexpr wchar_t kTermsText[] = L"NUTZUNGSBEDINGUNGEN -> intro";

// The panel passes what its controls tell it on to the dialog.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return SendMessageW(GetParent(panel), message, wparam, lparam);
    default:
      return DefWindowProcW(panel, message, wparam, lparam);
  }
}

HWND CreateControl(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style,
                   HWND parent, int id, HFONT font) {
  const HWND control = RequireControl(CreateWindowExW(
      exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr));
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

}  // namespace

TintroForm::TintroForm(HWND owner) : owner_(owner) {
  RegisterClassOnce({intro_ids::kPanelClass, COLOR_BTNFACE}, &PanelProc);
  RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
  AdjustWindowRectEx(&frame, kDialogStyle, FALSE, 0);
  AddInnerBorder(frame);
  Create({intro_ids::kIntroFormClass, COLOR_ACTIVEBORDER}, 0, kDialogStyle, L"",
         {frame.right - frame.left, frame.bottom - frame.top}, owner);
  CreateControls();
  LayoutControls();
}

void TintroForm::CreateControls() {
  constexpr int kFontPixels = 11;
  formFont_ = DesignedFont(L"Arial", kFontPixels, ANSI_CHARSET);
  panelFont_ = DesignedFont(L"Arial", kFontPixels);
  buttonFont_ = DesignedFont(L"MS Sans Serif", kFontPixels, ANSI_CHARSET);
  // In keyboard order: the panel with the button and the check box, then the memo.
  Panel1 = CreateControl(WS_EX_CONTROLPARENT, intro_ids::kPanelClass, L"", 0, Handle(),
                         intro_ids::kPanel1, panelFont_.get());
  okBtn = CreateControl(0, L"BUTTON", L"Ok", WS_TABSTOP | BS_DEFPUSHBUTTON, Panel1,
                        intro_ids::kOkBtn, buttonFont_.get());
  agree = CreateControl(0, L"BUTTON", L"ablehnen", WS_TABSTOP | BS_AUTOCHECKBOX, Panel1,
                        intro_ids::kAgree, panelFont_.get());
  Memo1 = CreateControl(0, L"EDIT", kTermsText,
                        WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                        Handle(), intro_ids::kMemo1, formFont_.get());
  SetWindowPos(okBtn, nullptr, Scaled(248), Scaled(5), Scaled(89), Scaled(31), SWP_NOZORDER);
  SetWindowPos(agree, nullptr, Scaled(24), Scaled(13), Scaled(70), Scaled(17), SWP_NOZORDER);
}

// The panel lies along the bottom of the client area; the memo fills the rest.
void TintroForm::LayoutControls() {
  RECT client{};
  GetClientRect(Handle(), &client);
  const int panelHeight = std::min(Scaled(kPanelHeight), static_cast<int>(client.bottom));
  SetWindowPos(Panel1, nullptr, 0, client.bottom - panelHeight, client.right, panelHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(Memo1, nullptr, 0, 0, client.right, client.bottom - panelHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

ModalAnswer TintroForm::ShowModal() { return RunModal(owner_); }

void TintroForm::agreeClick() { EnableWindow(okBtn, !IsWindowEnabled(okBtn)); }

LRESULT TintroForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (const std::optional<LRESULT> framed =
          HandleInnerBorder(Handle(), message, wparam, lparam, COLOR_ACTIVEBORDER)) {
    return *framed;
  }
  switch (message) {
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
      return MAKELRESULT(intro_ids::kOkBtn, DC_HASDEFID);
    case WM_CLOSE:
      EndModal(ModalAnswer::Closed);
      return 0;
    default:
      return DefaultHandling(message, wparam, lparam);
  }
}

// The control that had the focus gets it back when the dialog is activated again; at first
// that is the Ok button.
void TintroForm::OnActivate(bool active, bool minimized) {
  if (!active) {
    const HWND focus = GetFocus();
    if (IsChild(Handle(), focus)) focus_ = focus;
  } else if (!minimized) {
    SetFocus(IsWindow(focus_) ? focus_ : okBtn);
  }
}

// Escape (IDCANCEL) does nothing: the dialog has no cancel button.
void TintroForm::OnCommand(int control, WORD notification) {
  if (notification != BN_CLICKED) return;
  if (control == intro_ids::kOkBtn && IsWindowEnabled(okBtn)) EndModal(ModalAnswer::Ok);
  if (control == intro_ids::kAgree) agreeClick();
}

}  // namespace vi
