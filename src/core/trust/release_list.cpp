#include "core/trust/release_list.h"

#include "core/error.h"
#include "core/trust/der.h"

namespace vi {

Result<ChecksumList> VerifyReleaseList(Crypto& crypto, const P256PublicKey& vendorKey,
                                       std::string_view list, std::string_view signature) {
  if (list.size() > kMaxChecksumList) return InstallerError(u"Die Dateiliste ist zu groß.");
  if (signature.size() > kMaxSignatureFile) return InstallerError(u"Die Signatur ist zu groß.");
  const Result<P256Signature> parsed = ParseP256Signature(signature);
  if (!parsed) return parsed.error();
  const Result<bool> genuine = crypto.VerifyP256(vendorKey, *parsed, list);
  if (!genuine) return genuine.error();
  if (!*genuine) return InstallerError(u"Die Signatur der Dateiliste stimmt nicht.");
  return ParseChecksumList(list);
}

}  // namespace vi
