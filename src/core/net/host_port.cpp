#include "core/net/host_port.h"

#include "core/text/convert.h"

namespace vi {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string Joined(const HostPort& address) {
  return address.host + ':' + Utf16ToUtf8(Decimal(address.port));
}

std::optional<std::uint16_t> PortNumber(std::string_view text) {
  unsigned long port = 0;
  if (text.empty() || text.size() > 5) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + static_cast<unsigned long>(c - '0');
  }
  if (port == 0 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

Result<HostPort> ParseHostPort(std::string_view text, std::uint16_t defaultPort) {
  text = Trimmed(text);
  const std::u16string quoted = u" \"" + Utf8ToUtf16(text) + u"\"";
  const std::size_t colon = text.find(':');
  if (text.starts_with('[') || text.find(':', colon + 1) != std::string_view::npos) {
    return InstallerError(u"IPv6-Adressen werden nicht unterstützt:" + quoted);
  }
  HostPort address{std::string(text.substr(0, colon)), defaultPort};
  if (address.host.empty() || address.host.find_first_of(" \t;=/") != std::string::npos) {
    return InstallerError(u"Keine Adresse der Form Rechner:Port:" + quoted);
  }
  if (colon != std::string_view::npos) {
    const std::optional<std::uint16_t> port = PortNumber(text.substr(colon + 1));
    if (!port) return InstallerError(u"Keine Portnummer von 1 bis 65535:" + quoted);
    address.port = *port;
  }
  return address;
}

Result<std::vector<HostPort>> ParseHostList(std::string_view text, std::uint16_t defaultPort) {
  std::vector<HostPort> addresses;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(';'), text.size());
    if (!Trimmed(text.substr(0, end)).empty()) {
      Result<HostPort> address = ParseHostPort(text.substr(0, end), defaultPort);
      if (!address) return address.error();
      addresses.push_back(std::move(*address));
    }
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return addresses;
}

}  // namespace vi
