#include "platform/system_crypto.h"

#include <windows.h>
// bcrypt.h needs windows.h first
#include <bcrypt.h>

#include <algorithm>
#include <type_traits>

#include "core/error.h"

namespace vi {
namespace {

struct AlgorithmCloser {
  void operator()(BCRYPT_ALG_HANDLE h) const { BCryptCloseAlgorithmProvider(h, 0); }
};
struct HashDestroyer {
  void operator()(BCRYPT_HASH_HANDLE h) const { BCryptDestroyHash(h); }
};
struct KeyDestroyer {
  void operator()(BCRYPT_KEY_HANDLE h) const { BCryptDestroyKey(h); }
};
using Algorithm = std::unique_ptr<void, AlgorithmCloser>;
using Hash = std::unique_ptr<void, HashDestroyer>;
using Key = std::unique_ptr<void, KeyDestroyer>;

bool Succeeded(NTSTATUS status) { return status >= 0; }

Algorithm OpenAlgorithm(const wchar_t* name) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!Succeeded(BCryptOpenAlgorithmProvider(&algorithm, name, nullptr, 0))) {
    throw InstallerError(u"Die Kryptografie des Systems ist nicht verfügbar.");
  }
  return Algorithm(algorithm);
}

class CngSha256 : public Sha256Stream {
 public:
  explicit CngSha256(BCRYPT_ALG_HANDLE algorithm) {
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (!Succeeded(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
      throw InstallerError(u"SHA-256 ist nicht verfügbar.");
    }
    hash_.reset(hash);
  }
  void Add(const char* data, std::size_t size) override {
    while (size > 0) {
      const ULONG block = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
      BCryptHashData(hash_.get(), reinterpret_cast<PUCHAR>(const_cast<char*>(data)), block, 0);
      data += block;
      size -= block;
    }
  }
  Sha256Digest Finish() override {
    Sha256Digest digest{};
    BCryptFinishHash(hash_.get(), digest.data(), digest.size(), 0);
    return digest;
  }

 private:
  Hash hash_;
};

class CngCrypto : public Crypto {
 public:
  CngCrypto()
      : sha256_(OpenAlgorithm(BCRYPT_SHA256_ALGORITHM)),
        ecdsa_(OpenAlgorithm(BCRYPT_ECDSA_P256_ALGORITHM)) {}

  std::unique_ptr<Sha256Stream> StartSha256() override {
    return std::make_unique<CngSha256>(sha256_.get());
  }

  bool VerifyP256(const P256PublicKey& key, const P256Signature& signature,
                  std::string_view message) override {
    struct {
      BCRYPT_ECCKEY_BLOB header;
      std::uint8_t xy[64];
    } blob{{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32}, {}};
    std::copy(key.xy.begin(), key.xy.end(), blob.xy);
    BCRYPT_KEY_HANDLE rawKey = nullptr;
    if (!Succeeded(BCryptImportKeyPair(ecdsa_.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &rawKey,
                                       reinterpret_cast<PUCHAR>(&blob), sizeof blob, 0))) {
      return false;
    }
    const Key imported(rawKey);
    CngSha256 hash(sha256_.get());
    hash.Add(message.data(), message.size());
    Sha256Digest digest = hash.Finish();
    P256Signature copy = signature;
    return Succeeded(BCryptVerifySignature(rawKey, nullptr, digest.data(), digest.size(),
                                           copy.rs.data(), copy.rs.size(), 0));
  }

  void RandomBytes(std::uint8_t* buffer, std::size_t size) override {
    if (!Succeeded(BCryptGenRandom(nullptr, buffer, static_cast<ULONG>(size),
                                   BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      throw InstallerError(u"Es sind keine Zufallszahlen verfügbar.");
    }
  }

 private:
  Algorithm sha256_;
  Algorithm ecdsa_;
};

}  // namespace

std::unique_ptr<Crypto> CreateSystemCrypto() { return std::make_unique<CngCrypto>(); }

}  // namespace vi
