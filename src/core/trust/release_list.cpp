#include "core/trust/release_list.h"

#include "core/error.h"
#include "core/trust/der.h"

namespace vi {

ChecksumList VerifyReleaseList(Crypto& crypto, const P256PublicKey& vendorKey,
                               std::string_view list, std::string_view signature) {
  if (list.size() > kMaxChecksumList) throw InstallerError(u"Die Dateiliste ist zu groß.");
  if (signature.size() > kMaxSignatureFile) throw InstallerError(u"Die Signatur ist zu groß.");
  if (!crypto.VerifyP256(vendorKey, ParseP256Signature(signature), list)) {
    throw InstallerError(u"Die Signatur der Dateiliste stimmt nicht.");
  }
  return ParseChecksumList(list);
}

}  // namespace vi
