#pragma once
// The vendor's signed file list of a release: the one source of truth for what a file must be.

#include <string>
#include <string_view>
#include <vector>

#include "core/language/language.h"
#include "core/trust/checksum_list.h"
#include "core/trust/crypto.h"
#include "core/trust/release_header.h"

namespace vi {

inline constexpr std::u16string_view kListFile = u"SHA256SUMS";
inline constexpr std::u16string_view kSignatureFile = u"SHA256SUMS.sig";
// The largest signature file accepted; a DER ECDSA P-256 signature takes at most 72 bytes.
inline constexpr std::size_t kMaxSignatureFile = 256;

// The vendor's keys that the installer trusts; any of them may sign a list.
using TrustedKeys = std::vector<P256PublicKey>;

struct ReleaseList {
  ReleaseHeader header;
  ChecksumList files;
  // The bytes that were verified.
  std::string text;
  std::string signature;
};

// The list once `signature` proves that one of the keys signed exactly these bytes. Fails
// naming why the list is not taken; a list without a whole header in `language`.
Result<ReleaseList> VerifyReleaseList(Crypto& crypto, const TrustedKeys& keys,
                                      std::string_view list, std::string_view signature,
                                      Language language);

}  // namespace vi
