#pragma once
// The vendor's signed file list of a release: the one source of truth for what a file must be.

#include <string_view>

#include "core/trust/checksum_list.h"
#include "core/trust/crypto.h"

namespace vi {

inline constexpr std::u16string_view kListFile = u"SHA256SUMS";
inline constexpr std::u16string_view kSignatureFile = u"SHA256SUMS.sig";
// The largest signature file accepted; a DER ECDSA P-256 signature takes at most 72 bytes.
inline constexpr std::size_t kMaxSignatureFile = 256;

// The entries of `list` once `signature` proves that the vendor's key signed exactly these
// bytes. Fails naming why the list is not taken.
Result<ChecksumList> VerifyReleaseList(Crypto& crypto, const P256PublicKey& vendorKey,
                                       std::string_view list, std::string_view signature);

}  // namespace vi
