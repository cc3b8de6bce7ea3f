// Operations of the installer window that its handlers and the later steps share.

#include "app/installer/form_layout.h"
#include "app/installer/install_form.h"
#include "app/program/session.h"
#include "app/run/installation_thread.h"
#include "app/toolkit/busy_ring.h"
#include "app/toolkit/common_controls.h"
#include "app/toolkit/wide_text.h"
#include "core/language/catalogue.h"

namespace vi {
namespace {

// Room beyond a label's measured text, for rounding in the font's drawing.
constexpr int kLabelSlack = 3;
// The busy ring's timer, which also shows the run's progress: a step every 100 ms.
constexpr UINT_PTR kBusyTimer = 1;
constexpr UINT kBusyStep = 100;

}  // namespace

void TinstallForm::EnableStart() {
  EnableWindow(startBtn, TRUE);
  SetFocus(suchpathBtn);
}

void TinstallForm::ApplyLanguage(Language language) {
  language_ = language;
  SetLabelCaption(Label0, TextOf(language, Text::WhereTo));
  // The uninstaller's box is for the settings, and its button removes.
  const bool removing = session_.Options().uninstall;
  SetWindowTextW(desktopCb,
                 WideData(TextOf(language, removing ? Text::RemoveSettings : Text::DesktopIcon)));
  if (removing) SetWindowTextW(startBtn, WideData(TextOf(language, Text::UninstallCaption)));
  SetWindowTextW(suchpathBtn, WideData(TextOf(language, Text::BrowseName)));
  SetWindowTextW(lboxLabel, WideData(TextOf(language, Text::LogName)));
}

void TinstallForm::MoveFocus(HWND control) {
  if (GetActiveWindow() == Handle()) {
    SetFocus(control);
  } else {
    focusBeforeDeactivation_ = control;  // where the focus goes when the window is active again
  }
}

void TinstallForm::SetLabelCaption(HWND label, std::u16string_view caption) {
  const std::u16string text(caption);
  SetWindowTextW(label, Wide(text));
  WindowDc dc(label);
  ScopedSelection font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  RECT extent{};
  DrawTextW(dc.get(), Wide(text), -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SetWindowPos(label, nullptr, 0, 0, extent.right + Scaled(kLabelSlack), extent.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  LayoutControls(*this, Handle());
}

void TinstallForm::Animate(bool on) {
  if (on) {
    SetTimer(Handle(), kBusyTimer, kBusyStep, nullptr);
  } else {
    KillTimer(Handle(), kBusyTimer);
  }
  ShowWindow(ActivityIndicator1, on ? SW_SHOW : SW_HIDE);
}

// A step of the busy ring, and a look at the run's progress: at most ten changes a second.
std::optional<LRESULT> TinstallForm::OnTimer(WPARAM, LPARAM) {
  busyStep_ = (busyStep_ + 1) % kBusyRingDots;
  InvalidateRect(ActivityIndicator1, nullptr, FALSE);
  if (const ProgressDisplay* display = run_ ? run_->View().ProgressToShow(language_) : nullptr) {
    SendMessageW(progressBar, PBM_SETPOS, display->position, 0);
    SetWindowTextW(progressText, Wide(display->status));
  }
  return 0;
}

}  // namespace vi
