#include "app/ask/ask_form.h"

#include <algorithm>
#include <iterator>

#include "app/ask/ask_ids.h"
#include "app/toolkit/common_controls.h"
#include "app/toolkit/designed_font.h"
#include "app/toolkit/owner_drawn_list.h"
#include "app/toolkit/pictures.h"
#include "app/toolkit/scaled.h"
#include "app/toolkit/wide_text.h"
#include "core/render/markup_line.h"
#include "core/ui/modal_result.h"

namespace vi {

const MessageRoute<TaskForm> TaskForm::kMessageRoutes[] = {
    {WM_ACTIVATE, &TaskForm::OnActivate},
    {WM_CLOSE, &TaskForm::OnClose},
    {WM_COMMAND, &TaskForm::OnCommand},
    {WM_DRAWITEM, &TaskForm::OnDrawItem},
    {WM_CTLCOLORLISTBOX, &TaskForm::OnControlColor},
    {WM_CTLCOLORBTN, &TaskForm::OnControlColor},
};

namespace {

constexpr int kClientWidth = 478;
constexpr int kClientHeight = 139;
constexpr int kButtonTop = 89;
constexpr int kButtonHeight = 41;
constexpr int kItemHeight = 21;
constexpr int kOkSpacing = 5;  // between the OK picture and its caption
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Dialog border with the close box only; on top of other windows.
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
constexpr int kFormColor = COLOR_GRADIENTACTIVECAPTION;

struct ButtonDesign {
  int id;
  HWND TaskForm::*field;
  int width;
  ModalAnswer answer;
};

// In keyboard order.
constexpr ButtonDesign kButtons[] = {
    {ask_ids::kOkBtn, &TaskForm::OkBtn, 81, ModalAnswer::Ok},
    {ask_ids::kNoBtn, &TaskForm::NoBtn, 81, ModalAnswer::No},
    {ask_ids::kAbortBtn, &TaskForm::AbortBtn, 110, ModalAnswer::Abort},
};

HWND CreateChild(HWND parent, int id, const wchar_t* className, const std::u16string& text,
                 DWORD style, Bounds bounds, HFONT font) {
  const HWND control = RequireControl(CreateWindowExW(
      0, className, Wide(text), WS_CHILD | style, Scaled(bounds.left), Scaled(bounds.top),
      Scaled(bounds.width), Scaled(bounds.height), parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr));
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// Width of a button's caption as drawn, the access-key ampersand left out.
int CaptionWidth(HWND button, HFONT font) {
  const WindowDc dc(button);
  const ScopedSelection selection(dc.get(), font);
  const std::u16string caption = WindowText(button);
  RECT extent{};
  DrawTextW(dc.get(), Wide(caption), -1, &extent, DT_CALCRECT | DT_SINGLELINE);
  return extent.right - extent.left;
}

// The picture left of the left-aligned caption. With a spacing, picture and caption are centred
// as one block with that room between them; without, the room before the picture, between the
// two and after the caption is the same.
void SetButtonPicture(HWND button, HIMAGELIST picture, HFONT font,
                      std::optional<int> spacing = std::nullopt) {
  int pictureWidth = 0, pictureHeight = 0;
  ImageList_GetIconSize(picture, &pictureWidth, &pictureHeight);
  RECT client{};
  GetClientRect(button, &client);
  const int room =
      std::max(0, static_cast<int>(client.right) - pictureWidth - CaptionWidth(button, font));
  const int between = spacing ? std::min(*spacing, room) : room / 3;
  const int before = spacing ? (room - between) / 2 : room / 3;
  BUTTON_IMAGELIST images{picture, {before, 0, between, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
  SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
}

}  // namespace

TaskForm::TaskForm(HWND owner, const AskLayout& layout)
    : owner_(owner), noIsCancel_(layout.noIsCancel) {
  RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
  Create({ask_ids::kAskFormClass, kFormColor}, kWindowExStyle, kWindowStyle, Wide(layout.caption),
         {frame.right - frame.left, frame.bottom - frame.top}, owner);
  CreateControls(layout);
}

void TaskForm::CreateControls(const AskLayout& layout) {
  font_ = DesignedFont(L"Arial", 11);
  listFont_ = DesignedFont(L"Verdana", 12);
  const AskButtonPlace places[] = {layout.ok, layout.no, layout.abort};
  const std::u16string captions[] = {u"OK", layout.noCaption, layout.abortCaption};
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    const ButtonDesign& button = kButtons[i];
    const DWORD shown = places[i].visible ? WS_VISIBLE : 0;
    this->*button.field = CreateChild(
        Handle(), button.id, WC_BUTTONW, captions[i], BS_PUSHBUTTON | BS_LEFT | WS_TABSTOP | shown,
        {places[i].left, kButtonTop, button.width, kButtonHeight}, font_.get());
  }
  lbox = CreateChild(Handle(), ask_ids::kLbox, WC_LISTBOXW, u"",
                     LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
                         WS_TABSTOP | WS_VISIBLE,
                     {12, 37, 453, 50}, listFont_.get());
  SendMessageW(lbox, LB_SETITEMHEIGHT, 0, Scaled(kItemHeight));
  lboxList = NativeListBox(lbox);
  for (const std::u16string& line : layout.lines) lboxList.Append(line);

  okPicture_ = CheckMarkPicture();
  noPicture_ = NoEntryPicture();
  abortPicture_ = StopCrossPicture();
  SetButtonPicture(OkBtn, okPicture_.get(), font_.get(), Scaled(kOkSpacing));
  SetButtonPicture(NoBtn, noPicture_.get(), font_.get());
  SetButtonPicture(AbortBtn, abortPicture_.get(), font_.get());

  focus_ = layout.focus == AskFocus::Ok ? OkBtn : layout.focus == AskFocus::No ? NoBtn : lbox;
}

ModalAnswer TaskForm::ShowModal() { return RunModal(owner_); }

bool TaskForm::TakeModalKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.hwnd != Handle() && !IsChild(Handle(), message.hwnd)) return false;
  if (message.wParam == VK_ESCAPE) {
    if (noIsCancel_) EndModal(ModalAnswer::No);
    return true;
  }
  if (message.wParam == VK_RETURN) {
    const HWND focus = GetFocus();
    if (focus == OkBtn || focus == NoBtn || focus == AbortBtn) SendMessageW(focus, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

void TaskForm::lboxDrawItem(GdiCanvas& canvas, int index, const RECT& rect) {
  canvas.FillRect(rect);
  DrawMarkupLine(lboxList.Item(index), canvas, 7, static_cast<std::uint16_t>(rect.top + 2));
}

LRESULT TaskForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (const std::optional<LRESULT> result =
          RouteMessage(*this, kMessageRoutes, message, wparam, lparam)) {
    return *result;
  }
  return DefaultHandling(message, wparam, lparam);
}

// The control that had the focus gets it back when the window is activated again.
std::optional<LRESULT> TaskForm::OnActivate(WPARAM wparam, LPARAM) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (IsChild(Handle(), focus)) focus_ = focus;
  } else {
    SetFocus(IsWindow(focus_) ? focus_ : Handle());
  }
  return 0;
}

// The close box, the system menu and Alt+F4.
std::optional<LRESULT> TaskForm::OnClose(WPARAM, LPARAM) {
  EndModal(ModalAnswer::Closed);
  return 0;
}

std::optional<LRESULT> TaskForm::OnCommand(WPARAM wparam, LPARAM lparam) {
  if (HIWORD(wparam) != BN_CLICKED || lparam == 0) return std::nullopt;
  const auto* button = std::find_if(std::begin(kButtons), std::end(kButtons),
                                    [&](const ButtonDesign& b) { return b.id == LOWORD(wparam); });
  if (button == std::end(kButtons)) return std::nullopt;
  EndModal(button->answer);
  return 0;
}

std::optional<LRESULT> TaskForm::OnDrawItem(WPARAM, LPARAM lparam) {
  const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
  if (item.hwndItem != lbox) return std::nullopt;
  PaintListItem(item, listFont_.get(), kBlack, GetSysColor(kFormColor),
                [this](GdiCanvas& canvas, int index, const RECT& rect) {
                  lboxDrawItem(canvas, index, rect);
                });
  return TRUE;
}

// The list and the corners around the buttons are in the form's colour.
std::optional<LRESULT> TaskForm::OnControlColor(WPARAM wparam, LPARAM) {
  const auto dc = reinterpret_cast<HDC>(wparam);
  SetTextColor(dc, kBlack);
  SetBkColor(dc, GetSysColor(kFormColor));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(kFormColor));
}

}  // namespace vi
