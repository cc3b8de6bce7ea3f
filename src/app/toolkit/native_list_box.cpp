#include "app/toolkit/native_list_box.h"
#include "core/text/convert.h"

#include "app/program/error_box.h"
#include "app/toolkit/wide_text.h"

namespace vi {

int NativeListBox::Count() const {
  return static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0));
}

std::u16string NativeListBox::Item(int index) const {
  const LRESULT length = SendMessageW(list_, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const LRESULT copied =
      SendMessageW(list_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
  return text;
}

void NativeListBox::Append(std::u16string_view text) {
  const std::u16string line(text);
  const LRESULT index = SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(line)));
  if (index == LB_ERR || index == LB_ERRSPACE) {
    EndWithError("Zu wenig Arbeitsspeicher für eine weitere Listenzeile."_w);
  }
}

void NativeListBox::Select(int index) { SendMessageW(list_, LB_SETCURSEL, index, 0); }

int NativeListBox::Selected() const {
  return static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0));
}

}  // namespace vi
