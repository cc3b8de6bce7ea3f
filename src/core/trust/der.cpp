#include "core/trust/der.h"
#include "core/text/convert.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/error.h"

namespace vi {
namespace {

constexpr std::uint8_t kSequence = 0x30;
constexpr std::uint8_t kInteger = 0x02;
constexpr std::uint8_t kBitString = 0x03;
constexpr std::uint8_t kObjectId = 0x06;

// id-ecPublicKey (1.2.840.10045.2.1) and prime256v1 (1.2.840.10045.3.1.7).
constexpr std::string_view kEcPublicKey("\x2a\x86\x48\xce\x3d\x02\x01", 7);
constexpr std::string_view kPrime256v1("\x2a\x86\x48\xce\x3d\x03\x01\x07", 8);

InstallerError Refuse(std::u16string_view what) { return InstallerError(std::u16string(what)); }

// Reads one element of the expected tag from the front of `input` and returns its content;
// nothing when the input holds no such element. Lengths in short form or in one or two bytes of
// long form, as small structures need.
std::optional<std::string_view> Take(std::string_view& input, std::uint8_t tag) {
  if (input.size() < 2 || static_cast<std::uint8_t>(input[0]) != tag) return std::nullopt;
  std::size_t length = static_cast<std::uint8_t>(input[1]);
  std::size_t header = 2;
  if (length >= 0x80) {
    const std::size_t bytes = length & 0x7f;
    if (bytes == 0 || bytes > 2 || input.size() < 2 + bytes) return std::nullopt;
    length = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      length = length << 8 | static_cast<std::uint8_t>(input[2 + i]);
    }
    // DER: the shortest form only.
    if (length < 0x80 || (bytes == 2 && length < 0x100)) return std::nullopt;
    header += bytes;
  }
  if (input.size() - header < length) return std::nullopt;
  const std::string_view content = input.substr(header, length);
  input.remove_prefix(header + length);
  return content;
}

// False when the content is no positive number of at most 256 bits in strict DER.
bool CopyInteger(std::string_view content, std::uint8_t* out32) {
  if (content.empty() || static_cast<std::uint8_t>(content[0]) & 0x80) return false;
  if (content[0] == 0) {
    // A leading zero only where the next byte would read as a sign.
    if (content.size() == 1 || !(static_cast<std::uint8_t>(content[1]) & 0x80)) return false;
    content.remove_prefix(1);
  }
  if (content.size() > 32) return false;
  std::copy(content.begin(), content.end(), out32 + (32 - content.size()));
  return true;
}

}  // namespace

Result<P256PublicKey> ParseP256PublicKey(std::string_view der) {
  constexpr std::u16string_view kBad = u"Der öffentliche Schlüssel hat keine gültige Form.";
  std::string_view rest = der;
  std::optional<std::string_view> info = Take(rest, kSequence);
  if (!info || !rest.empty()) return Refuse(kBad);
  std::optional<std::string_view> algorithm = Take(*info, kSequence);
  if (!algorithm) return Refuse(kBad);
  const std::optional<std::string_view> type = Take(*algorithm, kObjectId);
  if (!type) return Refuse(kBad);
  if (*type != kEcPublicKey) return Refuse("Der öffentliche Schlüssel ist kein EC-Schlüssel."_w);
  const std::optional<std::string_view> curve = Take(*algorithm, kObjectId);
  if (!curve) return Refuse(kBad);
  if (*curve != kPrime256v1 || !algorithm->empty()) {
    return Refuse("Der öffentliche Schlüssel liegt nicht auf der Kurve P-256."_w);
  }
  const std::optional<std::string_view> point = Take(*info, kBitString);
  if (!point || !info->empty() || point->size() != 66 || (*point)[0] != 0 || (*point)[1] != 4) {
    return Refuse(kBad);
  }
  P256PublicKey key;
  std::copy(point->begin() + 2, point->end(), key.xy.begin());
  return key;
}

Result<P256Signature> ParseP256Signature(std::string_view der) {
  constexpr std::u16string_view kBad = u"Die Signatur hat keine gültige ECDSA-Form.";
  std::string_view rest = der;
  std::optional<std::string_view> sequence = Take(rest, kSequence);
  if (!sequence || !rest.empty()) return Refuse(kBad);
  P256Signature signature;
  for (std::uint8_t* half : {signature.rs.data(), signature.rs.data() + 32}) {
    const std::optional<std::string_view> integer = Take(*sequence, kInteger);
    if (!integer || !CopyInteger(*integer, half)) return Refuse(kBad);
  }
  if (!sequence->empty()) return Refuse(kBad);
  return signature;
}

}  // namespace vi
