// Operations of the installer window that its handlers and the later steps share.

#include "app/installer/form_layout.h"
#include "app/installer/install_form.h"
#include "app/program/session.h"
#include "app/toolkit/common_controls.h"
#include "app/toolkit/wide_text.h"
#include "core/language/catalogue.h"

namespace vi {

void TinstallForm::EnableStart() {
  EnableWindow(startBtn, TRUE);
  SetFocus(suchpathBtn);
}

void TinstallForm::ApplyLanguage(Language language) {
  language_ = language;
  SetLabelCaption(Label0, TextOf(language, Text::WhereTo));
  // The uninstaller's box is for the settings, and its button removes.
  const bool removing = session_.Options().uninstall;
  SetWindowTextW(
      desktopCb,
      Wide(std::u16string(TextOf(language, removing ? Text::RemoveSettings : Text::DesktopIcon))));
  if (removing)
    SetWindowTextW(startBtn, Wide(std::u16string(TextOf(language, Text::UninstallCaption))));
}

void TinstallForm::SetLabelCaption(HWND label, std::u16string_view caption) {
  const std::u16string text(caption);
  SetWindowTextW(label, Wide(text));
  WindowDc dc(label);
  ScopedSelection font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  RECT extent{};
  DrawTextW(dc.get(), Wide(text), -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SetWindowPos(label, nullptr, 0, 0, extent.right, extent.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  LayoutControls(*this, Handle());
}

void TinstallForm::Animate(bool on) {
  SendMessageW(ActivityIndicator1, PBM_SETMARQUEE, on, 0);
  ShowWindow(ActivityIndicator1, on ? SW_SHOW : SW_HIDE);
}

}  // namespace vi
