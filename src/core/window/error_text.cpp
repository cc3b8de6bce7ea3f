#include "core/window/error_text.h"

namespace vi {

std::u16string ErrorBoxText(std::u16string_view message) {
  std::u16string text(message);
  // An empty message stays empty: a lone full stop would say nothing more.
  if (!text.empty() && text.back() > u'.') text += u'.';
  return text;
}

std::u16string ApplicationTitle(std::u16string_view programPath) {
  const std::size_t lastSeparator = programPath.find_last_of(u"\\/");
  std::u16string_view name = lastSeparator == std::u16string_view::npos
                                 ? programPath
                                 : programPath.substr(lastSeparator + 1);
  return std::u16string(name.substr(0, name.find(u'.')));
}

}  // namespace vi
