#include "platform/system_crypto.h"
#include "core/text/convert.h"

#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include "core/error.h"

namespace vi {
namespace {

template <typename T, void (*Free)(T*)>
struct Freed {
  void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freed<T, Free>>;

class OpenSslSha256 : public Sha256Stream {
 public:
  OpenSslSha256() : context_(EVP_MD_CTX_new()) {
    if (context_ && EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) context_.reset();
  }
  // False when the digest cannot be computed.
  bool Started() const { return context_ != nullptr; }
  void Add(const char* data, std::size_t size) override {
    EVP_DigestUpdate(context_.get(), data, size);
  }
  Sha256Digest Finish() override {
    Sha256Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_.get(), digest.data(), &length);
    return digest;
  }

 private:
  Owned<EVP_MD_CTX, EVP_MD_CTX_free> context_;
};

// The key as the SubjectPublicKeyInfo that libcrypto reads.
Owned<EVP_PKEY, EVP_PKEY_free> KeyOf(const P256PublicKey& key) {
  static constexpr unsigned char kPrefix[] = {0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48,
                                              0xce, 0x3d, 0x02, 0x01, 0x06, 0x08, 0x2a, 0x86, 0x48,
                                              0xce, 0x3d, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00, 0x04};
  unsigned char der[sizeof kPrefix + 64];
  std::copy(std::begin(kPrefix), std::end(kPrefix), der);
  std::copy(key.xy.begin(), key.xy.end(), der + sizeof kPrefix);
  const unsigned char* in = der;
  return Owned<EVP_PKEY, EVP_PKEY_free>(d2i_PUBKEY(nullptr, &in, sizeof der));
}

// The signature in the DER form that libcrypto checks.
std::basic_string<unsigned char> DerOf(const P256Signature& signature) {
  Owned<ECDSA_SIG, ECDSA_SIG_free> sig(ECDSA_SIG_new());
  BIGNUM* r = BN_bin2bn(signature.rs.data(), 32, nullptr);
  BIGNUM* s = BN_bin2bn(signature.rs.data() + 32, 32, nullptr);
  if (!sig || !r || !s || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
    BN_free(r);
    BN_free(s);
    return {};
  }
  unsigned char* der = nullptr;
  const int length = i2d_ECDSA_SIG(sig.get(), &der);
  if (length <= 0) return {};
  std::basic_string<unsigned char> bytes(der, static_cast<std::size_t>(length));
  OPENSSL_free(der);
  return bytes;
}

class OpenSslCrypto : public Crypto {
 public:
  Result<std::unique_ptr<Sha256Stream>> StartSha256() override {
    auto stream = std::make_unique<OpenSslSha256>();
    if (!stream->Started()) return InstallerError("SHA-256 ist nicht verfügbar."_w);
    return stream;
  }

  Result<bool> VerifyP256(const P256PublicKey& key, const P256Signature& signature,
                          std::string_view message) override {
    const auto pkey = KeyOf(key);
    const auto der = DerOf(signature);
    Owned<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    return pkey && !der.empty() && context &&
           EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, pkey.get()) == 1 &&
           EVP_DigestVerify(context.get(), der.data(), der.size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
  }

  Status RandomBytes(std::uint8_t* buffer, std::size_t size) override {
    if (RAND_bytes(buffer, static_cast<int>(size)) != 1) {
      return InstallerError("Es sind keine Zufallszahlen verfügbar."_w);
    }
    return {};
  }
};

}  // namespace

Result<std::unique_ptr<Crypto>> CreateSystemCrypto() { return std::make_unique<OpenSslCrypto>(); }

}  // namespace vi
