#include "app/installer/form_layout.h"

#include <algorithm>

#include "app/installer/control_ids.h"
#include "app/installer/install_form.h"
#include "app/toolkit/common_controls.h"

namespace vi {
namespace {

constexpr int kDesignedWidth = 613;
constexpr int kDesignedHeight = 348;
constexpr int kPanel1Height = 121;
constexpr int kPanel2Height = 80;
constexpr int kListMargin = 3;
// Room below a combo box's field for its drop-down list.
constexpr int kDropDownHeight = 100;

enum class Area { Panel1, Panel2, Window };
enum class Anchor { Fixed, Right, Stretch, FillBetweenPanels };
enum class AutoSize { None, KeepLeft, KeepRight };
enum class Font { Window, List };

struct ControlDesign {
  HWND TinstallForm::*field;
  int id;
  const wchar_t* className;
  const wchar_t* text;
  DWORD style;
  DWORD exStyle;
  Area area;
  Anchor anchor;
  AutoSize autoSize;
  Font font;
  Bounds bounds;  // inside the area
};

// In keyboard order: the tab key visits the controls with WS_TABSTOP in this order. A screen
// reader names a field or list by the label just before it (the log list's is never shown),
// and the browse and create-icons buttons by their texts, which show only their pictures.
// clang-format off
constexpr ControlDesign kControls[] = {
  {&TinstallForm::infof, ids::kInfof, WC_STATICW, L"finfo",
   SS_RIGHT | SS_NOPREFIX, WS_EX_RTLREADING,
   Area::Panel1, Anchor::Right, AutoSize::KeepRight, Font::Window, {460, 74, 24, 14}},
  {&TinstallForm::suchpathBtn, ids::kSuchpathBtn, WC_BUTTONW, L"",
   BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP, 0,
   Area::Panel1, Anchor::Right, AutoSize::None, Font::Window, {491, 83, 43, 38}},
  {&TinstallForm::Label0, ids::kLabel0, WC_STATICW, L"wohin",
   SS_LEFT | SS_NOTIFY | SS_NOPREFIX, 0,
   Area::Panel1, Anchor::Fixed, AutoSize::KeepLeft, Font::Window, {29, 74, 34, 14}},
  {&TinstallForm::dirEd, ids::kDirEd, WC_EDITW, L"",
   ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, 0,
   Area::Panel1, Anchor::Stretch, AutoSize::None, Font::List, {26, 92, 461, 23}},
  {&TinstallForm::lboxLabel, ids::kLboxLabel, WC_STATICW, L"",
   SS_LEFT | SS_NOPREFIX, 0,
   Area::Window, Anchor::Fixed, AutoSize::None, Font::Window, {0, 0, 0, 0}},
  {&TinstallForm::lbox, ids::kLbox, WC_LISTBOXW, L"",
   LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
       WS_TABSTOP, 0,
   Area::Window, Anchor::FillBetweenPanels, AutoSize::None, Font::List, {26, 124, 584, 141}},
  {&TinstallForm::desktopCb, ids::kDesktopCb, WC_BUTTONW, L"create Desktop Icon",
   BS_AUTOCHECKBOX | WS_TABSTOP, 0,
   Area::Panel2, Anchor::Fixed, AutoSize::None, Font::Window, {32, 10, 250, 17}},
  {&TinstallForm::createIconsBtn, ids::kCreateIconsBtn, WC_BUTTONW, kCreateIconsHint,
   BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP, 0,
   Area::Panel2, Anchor::Fixed, AutoSize::None, Font::Window, {288, 9, 35, 35}},
  {&TinstallForm::startBtn, ids::kStartBtn, WC_BUTTONW, L"Installation",
   BS_DEFPUSHBUTTON | WS_TABSTOP | WS_DISABLED, 0,
   Area::Panel2, Anchor::Fixed, AutoSize::None, Font::Window, {370, 10, 109, 35}},
  {&TinstallForm::agreeBtn, ids::kAgreeBtn, WC_BUTTONW, L"agree",
   BS_PUSHBUTTON | WS_TABSTOP, 0,
   Area::Panel2, Anchor::Fixed, AutoSize::None, Font::Window, {488, 10, 43, 35}},
  {&TinstallForm::langbox, ids::kLangbox, WC_COMBOBOXW, L"",
   CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 0,
   Area::Panel2, Anchor::Fixed, AutoSize::None, Font::Window, {45, 40, 92, 22}},
  {&TinstallForm::ActivityIndicator1, ids::kActivityIndicator1, WC_STATICW, L"",
   SS_OWNERDRAW, 0,
   Area::Panel2, Anchor::Fixed, AutoSize::None, Font::Window, {330, 10, 32, 32}},
  {&TinstallForm::progressText, ids::kProgressText, WC_STATICW, L"",
   SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0,
   Area::Panel2, Anchor::Stretch, AutoSize::None, Font::Window, {150, 60, 455, 16}},
  {&TinstallForm::progressBar, ids::kProgressBar, PROGRESS_CLASSW, L"",
   PBS_SMOOTH, 0,
   Area::Panel2, Anchor::Stretch, AutoSize::None, Font::Window, {150, 48, 455, 10}},
};
// clang-format on

// Controls shown from the start; the others wait for the program to show them.
bool InitiallyVisible(const ControlDesign& design) {
  return design.id != ids::kCreateIconsBtn && design.id != ids::kAgreeBtn &&
         design.id != ids::kLboxLabel && design.id != ids::kActivityIndicator1 &&
         design.id != ids::kProgressBar && design.id != ids::kProgressText;
}

Bounds Place(const ControlDesign& design, HWND control, SIZE client) {
  const int dw = client.cx - Scaled(kDesignedWidth);
  const int areaTop = design.area == Area::Panel2 ? client.cy - Scaled(kPanel2Height) : 0;
  Bounds b{Scaled(design.bounds.left), areaTop + Scaled(design.bounds.top),
           Scaled(design.bounds.width), Scaled(design.bounds.height)};
  switch (design.anchor) {
    case Anchor::Fixed:
      break;
    case Anchor::Right:
      b.left += dw;
      break;
    case Anchor::Stretch:
      b.width += dw;
      break;
    case Anchor::FillBetweenPanels:
      b.top = Scaled(kPanel1Height + kListMargin);
      b.width = std::max<int>(0, client.cx - Scaled(kListMargin) - b.left);
      b.height = std::max<int>(0, client.cy - Scaled(kPanel2Height + kListMargin) - b.top);
      break;
  }
  if (design.autoSize != AutoSize::None && control != nullptr) {
    RECT current{};
    GetWindowRect(control, &current);
    const int width = current.right - current.left;
    if (design.autoSize == AutoSize::KeepRight) b.left += b.width - width;
    b.width = width;
    b.height = current.bottom - current.top;
  }
  if (design.id == ids::kLangbox) b.height += Scaled(kDropDownHeight);
  return b;
}

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

}  // namespace

SIZE DesignedClientSize() { return {Scaled(kDesignedWidth), Scaled(kDesignedHeight)}; }

void CreateControls(TinstallForm& form, HWND window, HFONT font, HFONT listFont) {
  const SIZE client = ClientSize(window);
  for (const ControlDesign& design : kControls) {
    const Bounds b = Place(design, nullptr, client);
    const DWORD style = WS_CHILD | design.style | (InitiallyVisible(design) ? WS_VISIBLE : 0);
    const HWND control = RequireControl(CreateWindowExW(
        design.exStyle, design.className, design.text, style, b.left, b.top, b.width, b.height,
        window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.id)), GetModuleHandleW(nullptr),
        nullptr));
    SendMessageW(control, WM_SETFONT,
                 reinterpret_cast<WPARAM>(design.font == Font::List ? listFont : font), FALSE);
    form.*design.field = control;
  }
}

void LayoutControls(TinstallForm& form, HWND window) {
  const SIZE client = ClientSize(window);
  HDWP positions = BeginDeferWindowPos(static_cast<int>(std::size(kControls)));
  for (const ControlDesign& design : kControls) {
    const HWND control = form.*design.field;
    if (control == nullptr || positions == nullptr) continue;
    const Bounds b = Place(design, control, client);
    positions = DeferWindowPos(positions, control, nullptr, b.left, b.top, b.width, b.height,
                               SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (positions != nullptr) EndDeferWindowPos(positions);
}

}  // namespace vi
