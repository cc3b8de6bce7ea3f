#pragma once
// Server addresses as settings, the command line and the user's Internet settings write them:
// "host" or "host:port", and lists of entries separated by ";".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/function_ref.h"

namespace vi {

// Within the text it was read from.
struct HostPort {
  std::string_view host;
  std::uint16_t port = 0;
  friend bool operator==(const HostPort&, const HostPort&) = default;
};

// "host:port" as a connection names it.
std::u16string Joined(std::string_view host, std::uint16_t port);

// A port number from 1 to 65535 in decimal digits, or nothing.
std::optional<std::uint16_t> PortNumber(std::string_view text);

// "host" (with `defaultPort`) or "host:port". Fails with a message
// that quotes the text, for a missing host, a bad port and an IPv6 literal, which no address
// entry takes.
Result<HostPort> ParseHostPort(std::string_view text, std::uint16_t defaultPort);

// Calls `each` with the entries of a list separated by ";", blanks around them dropped and
// empty ones skipped, until it returns true; whether it did.
bool AnyEntry(std::string_view list, FunctionRef<bool(std::string_view)> each);

// The `index`-th address of a list of "host[:port]" entries, counted from 0; nothing when the
// list is shorter or that entry is no address.
std::optional<HostPort> EntryAt(std::string_view list, std::size_t index,
                                std::uint16_t defaultPort);

// The first entry of the list that is no address, with why; success when there is none.
Status CheckHostList(std::string_view list, std::uint16_t defaultPort);

}  // namespace vi
