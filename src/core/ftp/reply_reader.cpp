#include "core/ftp/reply_reader.h"

#include <utility>

#include "core/error.h"
#include "core/render/markup_line.h"
#include "core/text/convert.h"

namespace vi {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The code of a line that begins with three digits, the first one 1 to 5; 0 otherwise.
int CodeOf(std::string_view line) {
  if (line.size() < 3 || line[0] < '1' || line[0] > '5' || !IsDigit(line[1]) || !IsDigit(line[2])) {
    return 0;
  }
  return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// Where char is signed, bytes from 0x80 on are negative; the test for c >= 0 keeps UTF-8 bytes
// from passing as control characters.
bool IsControl(char c) { return (c >= 0 && c < 0x20) || c == 0x7F; }

// An empty secret would match everywhere and never end. The search goes on behind the three
// inserted characters, so a secret of "*" does not find its own mask again.
void Replace(std::string& text, const std::string& secret) {
  if (secret.empty()) return;
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) {
    text.replace(at, secret.size(), "***");
  }
}

}  // namespace

std::u16string ReplyForMessage(const FtpReply& reply) {
  std::u16string text;
  for (const char16_t c : Utf8ToUtf16(reply.text)) {
    if (c == u'\n') {
      text += u' ';
    } else if (c < 0x20 || c == 0x7F) {
      continue;
    } else if (IsDrawingCode(c)) {
      text += u'\uFFFD';
    } else {
      text += c;
    }
  }
  return text;
}

// scanned_ is an offset into pending_ and reply_ holds lines taken from there, so the three are
// reset together. The secret stays.
void ReplyReader::Restart() {
  pending_.clear();
  scanned_ = 0;
  reply_ = FtpReply{};
}

std::string ReplyReader::Concealed(std::string text) const {
  Replace(text, secret_);
  // Messages drop control characters: one inside the secret must not leave it whole there.
  std::string printable;
  // A secret "abc" that arrives as "a\x01bc" escapes the first Replace and is found here. Line
  // breaks stay because a message shows them as blanks and does not close the gap.
  for (const char c : text) {
    if (c == '\n' || !IsControl(c)) printable += c;
  }
  if (secret_.empty() || printable.find(secret_) == std::string::npos) return text;
  Replace(printable, secret_);
  return printable;
}

InstallerError ReplyReader::Malformed(std::u16string_view why, std::string_view line) const {
  constexpr std::size_t kShown = 80;
  std::u16string shown = ReplyForMessage({0, Concealed(std::string(line))});
  if (shown.size() > kShown) {
    // Never half of a character.
    shown.resize((shown[kShown - 1] & 0xFC00) == 0xD800 ? kShown - 1 : kShown);
  }
  return InstallerError("Ungültige Antwort des FTP-Servers ("_w + std::u16string(why) + u"): " +
                        shown);
}

Result<std::optional<FtpReply>> ReplyReader::Next() {
  std::size_t lineStart = scanned_;
  for (;;) {
    const std::size_t end = pending_.find('\n', lineStart);
    if (end == std::string::npos) {
      scanned_ = lineStart;
      // A CR waiting for its LF is a line end, not part of the line.
      const std::size_t unfinished =
          pending_.size() - lineStart - (pending_.ends_with('\r') ? 1 : 0);
      if (unfinished > kMaxLineLength) {
        return Malformed("Zeile zu lang"_w, std::string_view(pending_).substr(lineStart));
      }
      return std::optional<FtpReply>();
    }
    std::string_view line(pending_.data() + lineStart, end - lineStart);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLineLength) return Malformed("Zeile zu lang"_w, line);
    lineStart = end + 1;
    const Result<bool> complete = TakeLine(line);
    if (!complete) return complete.error();
    if (*complete) {
      pending_.erase(0, lineStart);
      scanned_ = 0;
      FtpReply reply = std::exchange(reply_, FtpReply{});
      reply.text = Concealed(std::move(reply.text));
      return std::optional(std::move(reply));
    }
  }
}

Result<bool> ReplyReader::TakeLine(std::string_view line) {
  if (reply_.code == 0) {
    const int code = CodeOf(line);
    if (code == 0 || line.size() < 4 || (line[3] != ' ' && line[3] != '-')) {
      return Malformed("kein Antwortcode"_w, line);
    }
    reply_.code = code;
    reply_.text = line;
    return line[3] == ' ';
  }
  if (reply_.text.size() + 1 + line.size() > kMaxReplySize) {
    return Malformed("Antwort zu lang"_w, reply_.text);
  }
  reply_.text += '\n';
  reply_.text += line;
  return line.size() >= 4 && CodeOf(line) == reply_.code && line[3] == ' ';
}

}  // namespace vi
