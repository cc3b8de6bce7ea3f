// The vendor's signature over the list, checked by the system's cryptography, and the installed
// release's record read back.

#include "core/trust/release_list.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/trust/installed_release.h"
#include "platform/local_file_system.h"
#include "platform/system_crypto.h"
#include "unit/support/results.h"
#include "unit/support/scratch_folder.h"
#include "unit/support/signed_release.h"

namespace vi {

namespace {

const std::string kList = ReleaseHeaderLines("4.2.0") + std::string(64, 'a') + "  Veltrano.exe\n";

TrustedKeys KeysOf(std::initializer_list<const VendorKey*> vendors) {
  InstallerSettings settings;
  TrustVendor(settings, vendors);
  return settings.vendorKeys;
}

}  // namespace

TEST(ReleaseList, TakesAListThatAnyTrustedKeySignedAndNothingElse) {
  const VendorKey vendor, second, other;
  const std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  const std::string signature = vendor.Sign(kList);

  const ReleaseList release =
      ValueOf(VerifyReleaseList(*crypto, KeysOf({&vendor}), kList, signature, Language::English));
  EXPECT_EQ(release.files.size(), 1u);
  EXPECT_EQ(release.header.version, "4.2.0");
  EXPECT_EQ(release.text, kList);
  EXPECT_EQ(release.signature, signature);
  for (const auto& keys : {KeysOf({&other, &vendor}), KeysOf({&vendor, &other})}) {
    EXPECT_TRUE(VerifyReleaseList(*crypto, keys, kList, signature, Language::English));
  }
  struct Case {
    const char* what;
    std::string list, signature;
  };
  const Case cases[] = {
      {"another key", kList, other.Sign(kList)},
      {"a changed list", kList + " ", signature},
      {"the signature of another list", kList, vendor.Sign(kList + "\n")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOf(VerifyReleaseList(*crypto, KeysOf({&second, &vendor}), c.list, c.signature,
                                          Language::English)),
              u"Die Signatur der Dateiliste stimmt nicht.")
        << c.what;
  }
  EXPECT_EQ(FailureOf(VerifyReleaseList(*crypto, {}, kList, signature, Language::English)),
            u"Die Signatur der Dateiliste stimmt nicht.");
}

TEST(ReleaseList, AGenuineListWithoutItsHeaderIsRefusedInTheLanguage) {
  const VendorKey vendor;
  const std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  const std::string bare = std::string(64, 'a') + "  Veltrano.exe\n";
  EXPECT_EQ(FailureOf(VerifyReleaseList(*crypto, KeysOf({&vendor}), bare, vendor.Sign(bare),
                                        Language::French)),
            u"Liste sans en-tête valide.");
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
  EXPECT_EQ(FailureOf(VerifyReleaseList(crypto, KeysOf({&vendor}), kList, vendor.Sign(kList),
                                        Language::German)),
            u"SHA-256 ist nicht verfügbar.");
}

TEST(InstalledRelease, IsTheRecordVerifiedAgain) {
  const VendorKey vendor, other;
  const std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  const std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  ScratchFolder folder;
  const Path dir = folder.path() + u"\\";
  const TrustedKeys keys = KeysOf({&vendor});
  EXPECT_FALSE(ReadInstalledRelease(*files, *crypto, keys, dir)) << "no record";

  folder.Write("VeltranoInst.release", kList);
  EXPECT_FALSE(ReadInstalledRelease(*files, *crypto, keys, dir)) << "no signature";
  folder.Write("VeltranoInst.release.sig", vendor.Sign(kList));
  const ReleaseList installed = ValueOf(ReadInstalledRelease(*files, *crypto, keys, dir));
  EXPECT_EQ(installed.header.product, "Veltrano");
  EXPECT_EQ(installed.header.version, "4.2.0");
  EXPECT_EQ(installed.header.expires, "2099-12-31");
  ASSERT_EQ(installed.files.size(), 1u);
  EXPECT_EQ(installed.files[0].first, "Veltrano.exe");

  EXPECT_EQ(FailureOf(ReadInstalledRelease(*files, *crypto, KeysOf({&other}), dir)),
            u"Die Signatur der Dateiliste stimmt nicht.");
  folder.Write("VeltranoInst.release", kList + "0");
  EXPECT_FALSE(ReadInstalledRelease(*files, *crypto, keys, dir)) << "a changed record";
}

}  // namespace vi
