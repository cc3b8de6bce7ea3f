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
  const std::u16string head = notice.name.empty() ? u"> " : u"> " + notice.name + u": ";
  if (!notice.server.empty()) {
    return head + std::u16string(TextOf(language, Text::NextServer)) + u" " + notice.server;
  }
  return head + std::u16string(TextOf(language, Text::Retry)) + u" " + Decimal(notice.attempt) +
         u"/" + Decimal(notice.attempts) + u" (" + Reason(language, notice) + u")";
}

}  // namespace vi
