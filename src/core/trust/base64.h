#pragma once
// Base64 text (RFC 4648, with padding), as the settings carry the vendor's key and as proxy
// credentials travel.

#include <optional>
#include <string>
#include <string_view>

namespace vi {

// The bytes of `text`; nothing when it is not canonical base64 (blanks are not allowed).
std::optional<std::string> DecodeBase64(std::string_view text);
// The canonical base64 text of `bytes`.
std::string EncodeBase64(std::string_view bytes);

}  // namespace vi
