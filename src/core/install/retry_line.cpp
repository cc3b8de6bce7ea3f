#include "core/install/retry_line.h"

#include "core/language/catalogue.h"
#include "core/text/convert.h"

namespace vi {
namespace {

std::u16string Reason(Language language, const RetryNotice& notice) {
  switch (notice.reason) {
    case FtpFault::TimedOut:
      return std::u16string(TextOf(language, Text::TimedOut));
    case FtpFault::ServerBusy:
      return std::u16string(TextOf(language, Text::ServerReply)) + u" " + Decimal(notice.replyCode);
    case FtpFault::ConnectionLost:
    case FtpFault::Permanent:
      break;
  }
  return std::u16string(TextOf(language, Text::ConnectionLost));
}

}  // namespace

std::u16string RetryLine(const RetryNotice& notice, Language language) {
  std::u16string line = u"> ";
  if (!notice.name.empty()) {
    line += notice.name;
    line += u": ";
  }
  const bool moving = !notice.server.empty();
  line += TextOf(language, moving ? Text::NextServer : Text::Retry);
  line += u' ';
  if (moving) {
    line += notice.server;
    return line;
  }
  line += Decimal(notice.attempt);
  line += u'/';
  line += Decimal(notice.attempts);
  line += u" (";
  line += Reason(language, notice);
  line += u')';
  return line;
}

}  // namespace vi
