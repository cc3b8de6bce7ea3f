#include "app/installer/install_form.h"

#include <algorithm>

#include "app/installer/control_ids.h"
#include "app/installer/form_layout.h"
#include "app/run/installation_thread.h"
#include "app/run/window_run_view.h"
#include "app/toolkit/busy_ring.h"
#include "app/toolkit/common_controls.h"
#include "app/toolkit/designed_font.h"
#include "app/toolkit/inner_border.h"
#include "app/toolkit/owner_drawn_list.h"
#include "app/toolkit/pictures.h"
#include "app/toolkit/wide_text.h"
#include "core/error.h"
#include "core/language/language.h"

namespace vi {

struct TinstallForm::CommandRoute {
  int control;
  WORD notification;
  void (TinstallForm::*handler)();
  bool duringRun;  // whether the handler runs while an installation works
};

const MessageRoute<TinstallForm> TinstallForm::kMessageRoutes[] = {
    {WM_SIZE, &TinstallForm::OnSize},
    {WM_GETMINMAXINFO, &TinstallForm::OnGetMinMaxInfo},
    {DM_GETDEFID, &TinstallForm::OnGetDefaultId},
    {WM_TIMER, &TinstallForm::OnTimer},
    {WM_ACTIVATE, &TinstallForm::OnActivate},
    {WM_CLOSE, &TinstallForm::OnClose},
    {WM_DESTROY, &TinstallForm::OnDestroy},
    {WM_COMMAND, &TinstallForm::OnCommand},
    {WM_DRAWITEM, &TinstallForm::OnDrawItem},
    {WM_CTLCOLORLISTBOX, &TinstallForm::OnControlColor},
    {WM_CTLCOLOREDIT, &TinstallForm::OnControlColor},
    {kRunCallMessage, &TinstallForm::OnRunCall},
    {kRunEndedMessage, &TinstallForm::OnRunEnded},
    {WM_QUERYENDSESSION, &TinstallForm::OnQueryEndSession},
};

// The event bindings: which handler runs for which notification of which control.
const TinstallForm::CommandRoute TinstallForm::kCommandRoutes[] = {
    {ids::kLabel0, STN_DBLCLK, &TinstallForm::Label0DblClick, true},
    {ids::kSuchpathBtn, BN_CLICKED, &TinstallForm::suchpathBtnClick, false},
    {ids::kDirEd, EN_CHANGE, &TinstallForm::OnFolderTextChanged, true},
    {ids::kLbox, LBN_SELCHANGE, &TinstallForm::lboxClick, false},
    {ids::kCreateIconsBtn, BN_CLICKED, &TinstallForm::createIconsBtnClick, true},
    {ids::kStartBtn, BN_CLICKED, &TinstallForm::startBtnClick, false},
    {ids::kAgreeBtn, BN_CLICKED, &TinstallForm::agreeBtnClick, true},
    {ids::kLangbox, CBN_SELCHANGE, &TinstallForm::langboxClick, true},
};

namespace {

constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

constexpr int kFormColor = COLOR_BTNFACE;

FontHandle CalibriFont(int pixels) { return DesignedFont(L"Calibri", pixels, ANSI_CHARSET); }

void SetButtonPicture(HWND button, HIMAGELIST picture, UINT alignment) {
  BUTTON_IMAGELIST images{picture, {2, 0, 2, 0}, alignment};
  SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
}

// A hint shown while the mouse rests on the control; the window owns it and destroys it.
void CreateHint(HWND window, HWND control, const wchar_t* text) {
  const HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                       window, nullptr, nullptr, nullptr);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(text);
  SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

TinstallForm::TinstallForm(FileSystem& files, Session& session) : files_(files), session_(session) {
  const SIZE client = DesignedClientSize();
  RECT frame{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  AddInnerBorder(frame);
  designedFrame_ = {frame.right - frame.left, frame.bottom - frame.top};
  Create({ids::kInstallFormClass, kFormColor, LoadIconW(nullptr, IDI_APPLICATION)}, 0, kWindowStyle,
         L" Installer", designedFrame_, nullptr);
  CreateFormControls();
}

TinstallForm::~TinstallForm() {
  run_.reset();  // the run still uses the window
}

void TinstallForm::Show(int showCommand) {
  ShowWindow(Handle(), showCommand);
  UpdateWindow(Handle());
}

LRESULT TinstallForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (const std::optional<LRESULT> framed =
          HandleInnerBorder(Handle(), message, wparam, lparam, kFormColor)) {
    return *framed;
  }
  if (const std::optional<LRESULT> result =
          RouteMessage(*this, kMessageRoutes, message, wparam, lparam)) {
    return *result;
  }
  return DefaultHandling(message, wparam, lparam);
}

void TinstallForm::CreateFormControls() {
  font_ = CalibriFont(12);
  listFont_ = CalibriFont(13);
  CreateControls(*this, Handle(), font_.get(), listFont_.get());
  SizeFreeSpaceLabel();
  lboxList = NativeListBox(lbox);
  SendMessageW(lbox, LB_SETITEMHEIGHT, 0, Scaled(20));
  SendMessageW(desktopCb, BM_SETCHECK, BST_CHECKED, 0);
  for (const std::u16string_view name : kLanguageNames) {
    SendMessageW(langbox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::u16string(name).c_str()));
  }
  SendMessageW(langbox, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
               Scaled(22) - 2 * GetSystemMetrics(SM_CYFIXEDFRAME));
  folderPicture_ = FolderPicture();
  facePicture_ = ShapesFacePicture();
  bulbPicture_ = LightBulbPicture();
  SetButtonPicture(suchpathBtn, folderPicture_.get(), BUTTON_IMAGELIST_ALIGN_CENTER);
  SetButtonPicture(createIconsBtn, facePicture_.get(), BUTTON_IMAGELIST_ALIGN_CENTER);
  SetButtonPicture(startBtn, bulbPicture_.get(), BUTTON_IMAGELIST_ALIGN_LEFT);
  CreateHint(Handle(), createIconsBtn, kCreateIconsHint);
  FormCreate();
}

std::optional<LRESULT> TinstallForm::OnSize(WPARAM, LPARAM) {
  LayoutControls(*this, Handle());
  return 0;
}

// The frame grows and shrinks, but not below the designed client area: the layout is fixed.
std::optional<LRESULT> TinstallForm::OnGetMinMaxInfo(WPARAM, LPARAM lparam) {
  reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = {designedFrame_.cx, designedFrame_.cy};
  return 0;
}

// Enter presses the focused push button, and otherwise Installation, the default button.
std::optional<LRESULT> TinstallForm::OnGetDefaultId(WPARAM, LPARAM) {
  const HWND focus = GetFocus();
  const bool button = (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) != 0;
  return MAKELRESULT(button ? GetDlgCtrlID(focus) : ids::kStartBtn, DC_HASDEFID);
}

std::optional<LRESULT> TinstallForm::OnActivate(WPARAM wparam, LPARAM) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (IsChild(Handle(), focus)) focusBeforeDeactivation_ = focus;
    return 0;
  }
  if (!activated_) {
    ActivateOnce();
    return 0;
  }
  const bool minimized = HIWORD(wparam) != 0;
  if (!minimized) {
    SetFocus(IsWindow(focusBeforeDeactivation_) ? focusBeforeDeactivation_ : Handle());
  }
  return 0;
}

void TinstallForm::ActivateOnce() {
  if (activated_) return;
  activated_ = true;
  SetFocus(GetNextDlgTabItem(Handle(), nullptr, FALSE));
  FormActivate();
}

std::optional<LRESULT> TinstallForm::OnClose(WPARAM, LPARAM) {
  if (run_ && !StopRunBeforeClosing()) return 0;
  FormClose();
  DestroyWindow(Handle());
  return 0;
}

std::optional<LRESULT> TinstallForm::OnDestroy(WPARAM, LPARAM) {
  PostQuitMessage(0);
  return 0;
}

std::optional<LRESULT> TinstallForm::OnCommand(WPARAM wparam, LPARAM lparam) {
  if (lparam == 0) return std::nullopt;  // menus and accelerators
  const CommandRoute* route = FindCommandRoute(LOWORD(wparam), HIWORD(wparam));
  if (route == nullptr) return std::nullopt;
  if (run_ == nullptr || route->duringRun) (this->*route->handler)();
  return 0;
}

const TinstallForm::CommandRoute* TinstallForm::FindCommandRoute(int control,
                                                                 WORD notification) const {
  const auto* route = std::find_if(std::begin(kCommandRoutes), std::end(kCommandRoutes),
                                   [&](const CommandRoute& r) {
                                     return r.control == control && r.notification == notification;
                                   });
  return route == std::end(kCommandRoutes) ? nullptr : route;
}

// An edit control reports a change also when its text is set to the text it has; the change
// handler runs only when the text really differs.
void TinstallForm::OnFolderTextChanged() {
  std::u16string text = WindowText(dirEd);
  if (text == dirEdText_) return;
  dirEdText_ = std::move(text);
  dirEdChange();
}

std::optional<LRESULT> TinstallForm::OnDrawItem(WPARAM wparam, LPARAM lparam) {
  const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
  if (wparam == ids::kActivityIndicator1) {
    DrawBusyRing(item.hDC, item.rcItem, busyStep_);
    return TRUE;
  }
  if (wparam != ids::kLbox) return std::nullopt;
  PaintListItem(item, listFont_.get(), GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE),
                [this](GdiCanvas& canvas, int index, const RECT& rect) {
                  lboxDrawItem(canvas, index, rect);
                });
  return TRUE;
}

std::optional<LRESULT> TinstallForm::OnControlColor(WPARAM wparam, LPARAM lparam) {
  // The list and the language box (its edit part and its drop-down list) are in button face.
  const auto control = reinterpret_cast<HWND>(lparam);
  COMBOBOXINFO combo{};
  combo.cbSize = sizeof combo;
  GetComboBoxInfo(langbox, &combo);
  if (control != lbox && control != combo.hwndItem && control != combo.hwndList) {
    return std::nullopt;
  }
  const auto dc = reinterpret_cast<HDC>(wparam);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace vi
