#include "core/ask/ask_layout.h"

#include "core/language/catalogue.h"
#include "core/render/markup_line.h"

namespace vi {
namespace {

std::u16string CaptionFor(std::u16string variants, Language language) {
  std::u16string caption = SplitFirstField(variants);
  const std::u16string french = SplitFirstField(variants);
  if (language == Language::French && !french.empty()) caption = french;
  if (language == Language::English && !variants.empty()) caption = variants;
  return caption;
}

std::vector<std::u16string> MessageLines(std::u16string message) {
  std::vector<std::u16string> lines;
  do {
    lines.push_back(SplitFirstField(message));
  } while (!message.empty());
  return lines;
}

std::u16string_view NoCaptionFor(Language language) {
  const bool known = language == Language::French || language == Language::English;
  return TextOf(known ? language : Language::German, Text::NoCaption);
}

void ArrangeButtons(AskLayout& layout, std::uint8_t mode) {
  if (mode == 0) return;
  if (mode == 4) {
    layout.focus = AskFocus::No;
    return;
  }
  layout.noIsCancel = false;
  layout.focus = AskFocus::List;
  if (mode < 2) return;
  layout.ok.left = 211;
  if (mode == 2) {
    layout.abort.left = 100;
  } else {
    layout.no.visible = false;
  }
}

}  // namespace

std::u16string QuestionWithHint(std::u16string_view question, std::u16string_view hint) {
  return std::u16string(question) + FieldSeparator + markup::kSetSize + char16_t{8} +
         std::u16string(hint);
}

std::u16string SplitFirstField(std::u16string& text) {
  const std::size_t separator = text.find(FieldSeparator);
  std::u16string field = text.substr(0, separator);
  text.erase(0, separator == std::u16string::npos ? separator : separator + 1);
  return field;
}

AskLayout LayOutAsk(std::u16string_view caption, std::u16string_view message,
                    std::u16string_view abortCaption, std::uint8_t mode, Language language) {
  AskLayout layout;
  layout.caption = CaptionFor(std::u16string(caption.substr(0, kMaxShortText)), language);
  layout.lines = MessageLines(std::u16string(message.substr(0, kMaxShortText)));
  ArrangeButtons(layout, mode);
  layout.abortCaption = abortCaption.substr(0, kMaxAbortCaption);
  layout.abort.visible = !layout.abortCaption.empty();
  layout.noCaption = NoCaptionFor(language);
  return layout;
}

}  // namespace vi
