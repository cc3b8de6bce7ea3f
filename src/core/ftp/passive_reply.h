#pragma once
// The data port in the server's answer to EPSV (229, RFC 2428) or PASV (227, RFC 959).

#include <cstdint>
#include <optional>
#include <string_view>

namespace vi {

// "229 Entering Extended Passive Mode (|||6446|)": the port, or nothing when malformed.
std::optional<std::uint16_t> ExtendedPassivePort(std::string_view reply);

// "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)": the port, or nothing when malformed. The
// address h1..h4 is read but not returned: data connections go to the control connection's peer.
std::optional<std::uint16_t> PassivePort(std::string_view reply);

}  // namespace vi
