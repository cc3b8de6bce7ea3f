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

// A system that cannot compute the digest says so; a wrong signature would read as an attack.
TEST(ReleaseList, ADigestTheSystemCannotComputeIsNoWrongSignature) {
  class NoDigestCrypto : public Crypto {
   public:
    Result<std::unique_ptr<Sha256Stream>> StartSha256() override {
      return InstallerError(u"SHA-256 ist nicht verfügbar.");
    }
    Result<bool> VerifyP256(const P256PublicKey&, const P256Signature&, std::string_view) override {
      return InstallerError(u"SHA-256 ist nicht verfügbar.");
    }
    Status RandomBytes(std::uint8_t*, std::size_t) override { return {}; }
  } crypto;
  const VendorKey vendor;
  const P256PublicKey key = ValueOf(ParseP256PublicKey(*DecodeBase64(vendor.PublicKeyBase64())));
  const std::string list = std::string(64, 'a') + "  Veltrano.exe\n";
  EXPECT_EQ(FailureOf(VerifyReleaseList(crypto, key, list, vendor.Sign(list))),
            u"SHA-256 ist nicht verfügbar.");
}

}  // namespace vi
