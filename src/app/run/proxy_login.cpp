// The question for the proxy's credentials: the proxy's answer, the user name and the masked
// password, OK and Cancel, in the interface language.

#include "app/installer/install_form.h"
#include "app/run/proxy_login_ids.h"
#include "app/run/window_run_view.h"
#include "app/toolkit/wide_text.h"
#include "core/language/catalogue.h"
#include "core/text/convert.h"

namespace vi {
namespace {

struct Question {
  Language language;
  const std::u16string& answer;
  std::u16string user;
  std::u16string password;
};

INT_PTR CALLBACK QuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    const auto& question = *reinterpret_cast<const Question*>(lParam);
    SetWindowTextW(dialog, WideData(TextOf(question.language, Text::ProxyLogin)));
    SetDlgItemTextW(dialog, VI_PROXY_ANSWER, Wide(question.answer));
    SetDlgItemTextW(dialog, VI_PROXY_USER_LABEL,
                    WideData(TextOf(question.language, Text::ProxyUser)));
    SetDlgItemTextW(dialog, VI_PROXY_USER, Wide(question.user));
    SetDlgItemTextW(dialog, VI_PROXY_PASSWORD_LABEL,
                    WideData(TextOf(question.language, Text::ProxyPassword)));
    SetDlgItemTextW(dialog, IDCANCEL, WideData(TextOf(question.language, Text::CancelCaption)));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int command = LOWORD(wParam);
  if (command == IDOK) {
    auto& question = *reinterpret_cast<Question*>(GetWindowLongPtrW(dialog, DWLP_USER));
    question.user = WindowText(GetDlgItem(dialog, VI_PROXY_USER));
    question.password = WindowText(GetDlgItem(dialog, VI_PROXY_PASSWORD));
  }
  if (command == IDOK || command == IDCANCEL) EndDialog(dialog, command);
  return TRUE;
}

}  // namespace

bool WindowRunView::AskProxyLogin(std::u16string_view answer, std::string& user,
                                  std::string& password) {
  bool given = false;
  OnWindowThread([&] {
    const std::u16string shown(answer);
    Question question{form_.CurrentLanguage(), shown, Utf8ToUtf16(user), {}};
    given = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(VI_PROXY_LOGIN_DIALOG), form_.Handle(),
                            QuestionProc, reinterpret_cast<LPARAM>(&question)) == IDOK;
    user = Utf16ToUtf8(question.user);
    password = Utf16ToUtf8(question.password);
  });
  return given;
}

}  // namespace vi
