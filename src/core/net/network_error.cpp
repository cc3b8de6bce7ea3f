#include "core/net/network_error.h"

#include "core/text/convert.h"

namespace vi {
namespace {

std::u16string Seconds(milliseconds limit) {
  const auto tenths = (limit.count() + 50) / 100;
  std::u16string text = Decimal(tenths / 10);
  if (tenths % 10 != 0) {
    text += u',';
    text += Decimal(tenths % 10);
  }
  text += tenths == 10 ? u" Sekunde" : u" Sekunden";
  return text;
}

}  // namespace

InstallerError NetworkError::HostNotFound(std::string_view host) {
  return {u"Rechner nicht gefunden: " + Utf8ToUtf16(host), NetFailure::HostNotFound};
}

InstallerError NetworkError::Refused() { return {u"Verbindung abgelehnt.", NetFailure::Refused}; }

InstallerError NetworkError::ConnectTimeout(milliseconds limit) {
  return {u"Zeitüberschreitung: keine Verbindung innerhalb von " + Seconds(limit) + u".",
          NetFailure::ConnectTimeout};
}

InstallerError NetworkError::IdleTimeout(milliseconds limit) {
  return {u"Zeitüberschreitung: der Server hat " + Seconds(limit) + u" lang nicht geantwortet.",
          NetFailure::IdleTimeout};
}

InstallerError NetworkError::Reset() {
  return {u"Die Verbindung wurde von der Gegenseite getrennt.", NetFailure::Reset};
}

InstallerError NetworkError::Cancelled() { return {u"Abgebrochen.", NetFailure::Cancelled}; }

InstallerError NetworkError::System(int code) {
  return {u"Netzwerkfehler " + Decimal(code) + u".", NetFailure::System};
}

}  // namespace vi
