/*
 * Asks the user to close running copies until the list file has no lines or the answer is not OK,
 * then deletes the file. Each round of ConfirmNoActiveInstances reads the file again and counts
 * with CountTextLines, which first turns the bytes into code units so that one search for line
 * breaks serves all encodings.
 */
#include "core/install/active_instances.h"

#include <utility>

#include "core/ask/ask_layout.h"
#include "core/language/catalogue.h"
#include "core/render/markup_line.h"
#include "core/text/convert.h"

namespace vi {
namespace {

enum class Encoding { SingleByte, Utf16Le, Utf16Be };

// The encoding of the content and the length of its byte-order mark. UTF-8 is counted like
// single-byte text: its CR and LF bytes never occur inside a multi-byte sequence.
std::pair<Encoding, std::size_t> DetectEncoding(std::string_view content) {
  if (content.starts_with("\xEF\xBB\xBF")) return {Encoding::SingleByte, 3};
  if (content.starts_with("\xFF\xFE")) return {Encoding::Utf16Le, 2};
  if (content.starts_with("\xFE\xFF")) return {Encoding::Utf16Be, 2};
  return {Encoding::SingleByte, 0};
}

// Code units of the text; a lone final byte of UTF-16 content counts as one unit of text.
std::u16string Units(std::string_view content) {
  const auto [encoding, bomLength] = DetectEncoding(content);
  content.remove_prefix(bomLength);
  std::u16string units;
  if (encoding == Encoding::SingleByte) {
    // Bytes are widened, not decoded, as only CR and LF matter later. The cast keeps a negative
    // char from becoming a unit such as 0xFFE4.
    for (const char byte : content) units.push_back(static_cast<unsigned char>(byte));
    return units;
  }
  const bool littleEndian = encoding == Encoding::Utf16Le;
  // Pairs are joined before the search because the bytes 0D 0A can also be one UTF-16 character.
  // The bound i + 1 leaves a lone last byte to the line after the loop.
  for (std::size_t i = 0; i + 1 < content.size(); i += 2) {
    const auto first = static_cast<unsigned char>(content[i]);
    const auto second = static_cast<unsigned char>(content[i + 1]);
    units.push_back(
        static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second));
  }
  if (content.size() % 2 != 0) units.push_back(u'?');
  return units;
}

}  // namespace

std::size_t CountTextLines(std::string_view content) {
  const std::u16string units = Units(content);
  std::size_t lines = 0;
  std::size_t at = 0;
  // A line counts only when a unit is left to begin it: "a\r\n" gives 1, "a\r\n\r\nb" gives 3 with
  // the blank one.
  while (at < units.size()) {
    ++lines;
    at = units.find_first_of(u"\r\n", at);
    if (at == std::u16string::npos) break;
    // CR LF is skipped as one break. compare shortens its range at the end of the text, so a final
    // CR is fine.
    at += units.compare(at, 2, u"\r\n") == 0 ? 2 : 1;
  }
  return lines;
}

std::u16string ActiveInstancesPrompt(Language language) {
  const std::u16string question = std::u16string(TextOf(language, Text::ActiveLead)) +
                                  Bold(TextOf(language, Text::ActiveVerb)) +
                                  std::u16string(TextOf(language, Text::ActiveRest));
  return QuestionWithHint(question, TextOf(language, Text::ActiveHint));
}

std::u16string ActiveInstancesCaption(std::size_t count) {
  return Decimal(static_cast<std::int64_t>(count)) + u"x active";
}

bool ConfirmNoActiveInstances(const Path& listFile, Language language, FileSystem& files,
                              AskQuestion ask) {
  const std::u16string prompt = ActiveInstancesPrompt(language);
  // Lives outside the loop so that an unreadable file can keep the previous count. If the very
  // first read fails this way, the count is still 0 and no question appears.
  std::size_t instances = 0;
  for (;;) {
    std::string content;
    switch (files.ReadAtMost(listFile, kMaxActiveInstancesList, content)) {
      case ReadResult::Ok:
        instances = CountTextLines(content);
        break;
      case ReadResult::Missing:
        instances = 0;
        break;
      case ReadResult::Unreadable:
        break;  // locked for the moment: the last count stands
    }
    if (instances == 0) break;
    // OK alone does not end the loop; only a fresh count of 0 shows that the copies are closed.
    if (ask(ActiveInstancesCaption(instances), prompt) != ModalAnswer::Ok) break;
  }
  files.Remove(listFile);
  return true;
}

}  // namespace vi
