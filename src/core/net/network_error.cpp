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
  return {"Rechner nicht gefunden: "_w + Utf8ToUtf16(host), NetFailure::HostNotFound};
}

InstallerError NetworkError::Refused() { return {"Verbindung abgelehnt."_w, NetFailure::Refused}; }

InstallerError NetworkError::ConnectTimeout(milliseconds limit) {
  return {"Zeitüberschreitung: keine Verbindung innerhalb von "_w + Seconds(limit) + u".",
          NetFailure::ConnectTimeout};
}

InstallerError NetworkError::IdleTimeout(milliseconds limit) {
  return {"Zeitüberschreitung: der Server hat "_w + Seconds(limit) + " lang nicht geantwortet."_w,
          NetFailure::IdleTimeout};
}

InstallerError NetworkError::Reset() {
  return {"Die Verbindung wurde von der Gegenseite getrennt."_w, NetFailure::Reset};
}

InstallerError NetworkError::Cancelled() { return {u"Abgebrochen.", NetFailure::Cancelled}; }

InstallerError NetworkError::System(int code) {
  return {"Netzwerkfehler "_w + Decimal(code) + u".", NetFailure::System};
}

}  // namespace vi
