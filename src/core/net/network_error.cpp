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

NetworkError NetworkError::HostNotFound(std::string_view host) {
  return {NetFailure::HostNotFound, u"Rechner nicht gefunden: " + Utf8ToUtf16(host)};
}

NetworkError NetworkError::Refused() { return {NetFailure::Refused, u"Verbindung abgelehnt."}; }

NetworkError NetworkError::ConnectTimeout(milliseconds limit) {
  return {NetFailure::ConnectTimeout,
          u"Zeitüberschreitung: keine Verbindung innerhalb von " + Seconds(limit) + u"."};
}

NetworkError NetworkError::IdleTimeout(milliseconds limit) {
  return {NetFailure::IdleTimeout,
          u"Zeitüberschreitung: der Server hat " + Seconds(limit) + u" lang nicht geantwortet."};
}

NetworkError NetworkError::Reset() {
  return {NetFailure::Reset, u"Die Verbindung wurde von der Gegenseite getrennt."};
}

NetworkError NetworkError::Cancelled() { return {NetFailure::Cancelled, u"Abgebrochen."}; }

NetworkError NetworkError::System(int code) {
  return {NetFailure::System, u"Netzwerkfehler " + Decimal(code) + u"."};
}

}  // namespace vi
