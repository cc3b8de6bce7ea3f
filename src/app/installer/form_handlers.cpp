// The installer window's own handlers: creation, first activation, closing, the hidden-button
// toggle, the language box and the drawing of the log list's lines.

#include <cstdint>

#include "app/installer/install_form.h"
#include "app/program/environment.h"
#include "app/program/session.h"
#include "app/toolkit/wide_text.h"
#include "core/language/language.h"
#include "core/render/markup_line.h"
#include "core/window/candidate_folders.h"

namespace vi {

void TinstallForm::FormCreate() {
  ApplyLanguage(DetectUiLanguage(UiLanguageName()));
  SendMessageW(langbox, CB_SETCURSEL, PositionOf(language_), 0);
  SetWindowTextW(Handle(), Wide(u"Veltrano" + WindowText(Handle())));
}

void TinstallForm::FormActivate() {
  if (session_.Options().uninstall) return ShowRemoval();
  const std::u16string current = CurrentDirectory();
  const std::u16string profile = ReadEnvironmentVariable(u"USERPROFILE");
  for (const std::u16string& folder : CandidateFolders(profile, current, Files())) {
    lboxList.Append(folder);
  }
  SetWindowTextW(dirEd, Wide(startFolder_.value_or(current)));
  EnableStart();
}

void TinstallForm::FormClose() {}

void TinstallForm::Label0DblClick() {
  const bool shown = (GetWindowLongPtrW(createIconsBtn, GWL_STYLE) & WS_VISIBLE) != 0;
  ShowWindow(createIconsBtn, shown ? SW_HIDE : SW_SHOW);
}

void TinstallForm::langboxClick() {
  const LRESULT position = SendMessageW(langbox, CB_GETCURSEL, 0, 0);
  ApplyLanguage(LanguageAt(position));
}

void TinstallForm::lboxDrawItem(GdiCanvas& canvas, int index, const RECT& rect) {
  canvas.FillRect(rect);
  DrawMarkupLine(lboxList.Item(index), canvas, 2, static_cast<std::uint16_t>(rect.top + 2));
}

}  // namespace vi
