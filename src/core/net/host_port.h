#pragma once
// Server addresses as settings, the command line and the user's Internet settings write them:
// "host" or "host:port", and lists of them separated by ";".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace vi {

struct HostPort {
  std::string host;
  std::uint16_t port = 0;
  friend bool operator==(const HostPort&, const HostPort&) = default;
};

// "host:port" as a connection names it.
std::string Joined(const HostPort& address);

// A port number from 1 to 65535 in decimal digits, or nothing.
std::optional<std::uint16_t> PortNumber(std::string_view text);

// "host" (with `defaultPort`) or "host:port", blanks around it ignored. Fails with a message
// that quotes the text for a missing host, a bad port and an IPv6 literal, which no server
// entry takes.
Result<HostPort> ParseHostPort(std::string_view text, std::uint16_t defaultPort);

// The addresses of a list separated by ";"; empty entries are skipped.
Result<std::vector<HostPort>> ParseHostList(std::string_view text, std::uint16_t defaultPort);

}  // namespace vi
