#pragma once
// The vendor's trust in the forms the tools write: base64 (the core's encoder), a P-256 key's
// SubjectPublicKeyInfo, an ECDSA signature.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/trust/base64.h"
#include "core/trust/crypto.h"

namespace vi {

// The SubjectPublicKeyInfo of a P-256 key with the given coordinates.
inline std::string P256KeyDer(const std::array<std::uint8_t, 64>& xy) {
  std::string der(
      "\x30\x59\x30\x13\x06\x07\x2a\x86\x48\xce\x3d\x02\x01\x06\x08\x2a\x86\x48\xce"
      "\x3d\x03\x01\x07\x03\x42\x00\x04",
      27);
  der.append(xy.begin(), xy.end());
  return der;
}

// The DER ECDSA-Sig-Value of r and s, each in its shortest positive form.
inline std::string P256SignatureDer(const P256Signature& signature) {
  std::string integers;
  for (const std::uint8_t* number : {signature.rs.data(), signature.rs.data() + 32}) {
    std::size_t skip = 0;
    while (skip < 31 && number[skip] == 0) ++skip;
    std::string content(number + skip, number + 32);
    if (static_cast<std::uint8_t>(content[0]) & 0x80) content.insert(content.begin(), '\0');
    integers += std::string{'\x02', static_cast<char>(content.size())} + content;
  }
  return std::string{'\x30', static_cast<char>(integers.size())} + integers;
}

}  // namespace vi
