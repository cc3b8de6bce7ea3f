// The vendor's signature over the list, checked by the system's cryptography.

#include "core/trust/release_list.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/trust/base64.h"
#include "core/trust/der.h"
#include "platform/system_crypto.h"
#include "unit/support/results.h"
#include "unit/support/vendor_key.h"

namespace vi {

TEST(ReleaseList, TakesTheVendorsListAndNothingElse) {
  const VendorKey vendor, other;
  const P256PublicKey key = ValueOf(ParseP256PublicKey(*DecodeBase64(vendor.PublicKeyBase64())));
  const std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  const std::string list = std::string(64, 'a') + "  Veltrano.exe\n";
  const std::string signature = vendor.Sign(list);

  EXPECT_EQ(ValueOf(VerifyReleaseList(*crypto, key, list, signature)).size(), 1u);
  struct Case {
    const char* what;
    std::string list, signature;
  };
  const Case cases[] = {
      {"another key", list, other.Sign(list)},
      {"a changed list", list + " ", signature},
      {"the signature of another list", list, vendor.Sign(list + "\n")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOf(VerifyReleaseList(*crypto, key, c.list, c.signature)),
              u"Die Signatur der Dateiliste stimmt nicht.")
        << c.what;
  }
}

}  // namespace vi
