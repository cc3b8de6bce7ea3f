#include "core/trust/release_list.h"
#include "core/text/convert.h"

#include "core/error.h"
#include "core/language/catalogue.h"
#include "core/trust/der.h"

namespace vi {

Result<ReleaseList> VerifyReleaseList(Crypto& crypto, const TrustedKeys& keys,
                                      std::string_view list, std::string_view signature,
                                      Language language) {
  if (list.size() > kMaxChecksumList) return InstallerError("Die Dateiliste ist zu groß."_w);
  if (signature.size() > kMaxSignatureFile) return InstallerError("Die Signatur ist zu groß."_w);
  const Result<P256Signature> parsed = ParseP256Signature(signature);
  if (!parsed) return parsed.error();
  bool genuine = false;
  for (const P256PublicKey& key : keys) {
    const Result<bool> verified = crypto.VerifyP256(key, *parsed, list);
    if (!verified) return verified.error();
    if ((genuine = *verified)) break;
  }
  if (!genuine) return InstallerError("Die Signatur der Dateiliste stimmt nicht."_w);
  Result<ChecksumList> files = ParseChecksumList(list);
  if (!files) return files.error();
  std::optional<ReleaseHeader> header = ParseReleaseHeader(list);
  if (!header) return InstallerError(std::u16string(TextOf(language, Text::ListWithoutHeader)));
  return ReleaseList{std::move(*header), std::move(*files), std::string(list), std::string(signature)};
}

}  // namespace vi
