#pragma once
// The two DER forms of the vendor's trust: the public key as a SubjectPublicKeyInfo and the
// signature as an ECDSA-Sig-Value. Both are outside input: small, strict, bounded parsers.

#include <string_view>

#include "core/error.h"
#include "core/trust/crypto.h"

namespace vi {

// A SubjectPublicKeyInfo of an EC key on P-256 with an uncompressed point, and nothing after it.
// Fails naming what is wrong.
Result<P256PublicKey> ParseP256PublicKey(std::string_view der);

// SEQUENCE { INTEGER r, INTEGER s } in strict DER, each a positive number of at most 256 bits,
// and nothing after it. Fails naming what is wrong.
Result<P256Signature> ParseP256Signature(std::string_view der);

}  // namespace vi
