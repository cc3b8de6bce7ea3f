#include "core/install/retry_line.h"

#include <algorithm>

#include "core/text/convert.h"

namespace vi {
namespace {

struct RetryTexts {
  std::u16string_view retry;
  std::u16string_view connectionLost;
  std::u16string_view timedOut;
  std::u16string_view serverReply;  // followed by the reply code
};

constexpr RetryTexts kRetryTexts[] = {
    {u"neuer Versuch", u"Verbindung unterbrochen", u"Zeitüberschreitung", u"Serverantwort"},
    {u"nouvel essai", u"connexion perdue", u"délai dépassé", u"réponse du serveur"},
    {u"retry", u"connection lost", u"time-out", u"server reply"},
};

std::u16string Reason(const RetryTexts& texts, const RetryNotice& notice) {
  switch (notice.reason) {
    case FtpFault::TimedOut:
      return std::u16string(texts.timedOut);
    case FtpFault::ServerBusy:
      return std::u16string(texts.serverReply) + u" " + Decimal(notice.replyCode);
    case FtpFault::ConnectionLost:
    case FtpFault::Permanent:
      break;
  }
  return std::u16string(texts.connectionLost);
}

}  // namespace

std::u16string RetryLine(const RetryNotice& notice, std::uint8_t language) {
  const RetryTexts& texts = kRetryTexts[std::min<std::uint8_t>(language, 2)];
  return u"> " + notice.name + u": " + std::u16string(texts.retry) + u" " +
         Decimal(notice.attempt) + u"/" + Decimal(notice.attempts) + u" (" + Reason(texts, notice) +
         u")";
}

}  // namespace vi
