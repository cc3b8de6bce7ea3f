// The vendor's key, signature and base64 over any bytes. Each parser takes only the one strict
// form of what it reads: an accepted signature or key written out again is the same bytes, and
// with a needless long length it is refused; an accepted base64 text is the one its bytes encode
// to. Every signature of two numbers that are not zero, and every key of 64 bytes, is taken back
// as it was written; base64 of any bytes decodes to them.

#include <algorithm>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/trust/base64.h"
#include "core/trust/der.h"
#include "fuzz/fuzz_support.h"
#include "unit/support/trust_forms.h"

namespace vi {
namespace {

bool IsZero(const std::uint8_t* number) {
  return std::all_of(number, number + 32, [](auto b) { return b == 0; });
}

// The same form with its outer length in the long form that DER forbids where the short fits.
std::string WithLongLength(std::string_view der) {
  return std::string(der.substr(0, 1)) + '\x81' + std::string(der.substr(1));
}

void CheckSignature(std::string_view bytes) {
  if (const Result<P256Signature> signature = ParseP256Signature(bytes)) {
    Require(!IsZero(signature->rs.data()) && !IsZero(signature->rs.data() + 32),
            "r and s are not zero");
    Require(P256SignatureDer(*signature) == bytes, "an accepted signature is in its one DER form");
    Require(!ParseP256Signature(WithLongLength(bytes)), "a needless long length is refused");
  }
  P256Signature written;
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 64), written.rs.begin());
  if (IsZero(written.rs.data()) || IsZero(written.rs.data() + 32)) return;
  const Result<P256Signature> read = ParseP256Signature(P256SignatureDer(written));
  Require(read && read->rs == written.rs, "a written signature reads back");
}

void CheckKey(std::string_view bytes) {
  if (const Result<P256PublicKey> key = ParseP256PublicKey(bytes)) {
    Require(P256KeyDer(key->xy) == bytes, "an accepted key is in its one DER form");
    Require(!ParseP256PublicKey(WithLongLength(bytes)), "a needless long length is refused");
  }
  P256PublicKey written;
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 64), written.xy.begin());
  const Result<P256PublicKey> read = ParseP256PublicKey(P256KeyDer(written.xy));
  Require(read && *read == written, "a written key reads back");
}

void CheckBase64(std::string_view bytes) {
  if (const auto decoded = DecodeBase64(bytes)) {
    Require(EncodeBase64(*decoded) == bytes, "only canonical base64 is accepted");
  }
  Require(DecodeBase64(EncodeBase64(bytes)) == bytes, "base64 of any bytes decodes to them");
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckSignature(bytes);
  CheckKey(bytes);
  CheckBase64(bytes);
  return 0;
}
