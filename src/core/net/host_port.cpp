#include "core/net/host_port.h"

#include "core/text/convert.h"

namespace vi {

std::u16string Joined(std::string_view host, std::uint16_t port) {
  std::u16string text = Utf8ToUtf16(host);
  text += u':';
  text += Decimal(port);
  return text;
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
  const std::size_t colon = text.find(':');
  const bool ipv6 = text.starts_with('[') || text.find(':', colon + 1) != std::string_view::npos;
  HostPort address{text.substr(0, colon), defaultPort};
  if (colon != std::string_view::npos) {
    address.port = PortNumber(text.substr(colon + 1)).value_or(0);
  }
  if (!ipv6 && !address.host.empty() && address.port != 0 &&
      address.host.find_first_of(" \t;=/") == std::string_view::npos) {
    return address;
  }
  return InstallerError((ipv6 ? "IPv6-Adressen werden nicht unterstützt: \""_w
                              : "Rechner[:Port 1-65535] erwartet: \""_w) +
                        Utf8ToUtf16(text) + u"\"");
}

bool AnyEntry(std::string_view list, FunctionRef<bool(std::string_view)> each) {
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(';'), list.size());
    std::string_view entry = list.substr(0, end);
    while (entry.starts_with(' ')) entry.remove_prefix(1);
    while (entry.ends_with(' ')) entry.remove_suffix(1);
    if (!entry.empty() && each(entry)) return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

std::optional<HostPort> EntryAt(std::string_view list, std::size_t index,
                                std::uint16_t defaultPort) {
  std::optional<HostPort> found;
  AnyEntry(list, [&](std::string_view entry) {
    if (index-- > 0) return false;
    const Result<HostPort> address = ParseHostPort(entry, defaultPort);
    if (address) found = *address;
    return true;
  });
  return found;
}

Status CheckHostList(std::string_view list, std::uint16_t defaultPort) {
  Status checked;
  AnyEntry(list, [&](std::string_view entry) {
    Result<HostPort> address = ParseHostPort(entry, defaultPort);
    if (!address) checked = address.error();
    return !address;
  });
  return checked;
}

}  // namespace vi
