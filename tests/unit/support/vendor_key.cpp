/*
 * Makes a fresh P-256 key pair for each VendorKey and hands out its public key as Base64 and its
 * signatures as DER, through CNG on Windows and through the openssl command elsewhere. Pair holds
 * the state: two CNG handles, or a temporary folder of key files. The constructor fills it, and
 * its destructor gives it up. CNG yields bare numbers, which the helpers from trust_forms.h wrap
 * in DER; openssl writes DER itself, so those bytes are only read back. A failed CNG call or
 * command throws std::runtime_error, which fails the test.
 */
#include "unit/support/vendor_key.h"

#include <stdexcept>

#include "platform/system_crypto.h"
#include "unit/support/results.h"
#include "unit/support/trust_forms.h"

#ifdef _WIN32
#include <windows.h>
// bcrypt.h needs windows.h first
#include <bcrypt.h>
#else
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#endif

namespace vi {

#ifdef _WIN32

namespace {

// An NTSTATUS below zero is a warning or an error; zero and the informational codes above it pass.
void Check(NTSTATUS status, const char* what) {
  if (status < 0) throw std::runtime_error(what);
}

}  // namespace

struct VendorKey::Pair {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_KEY_HANDLE key = nullptr;
  // If the constructor throws halfway, pair_ is still destroyed, so either handle may be null
  // here. The key goes before the provider it was made from.
  ~Pair() {
    if (key) BCryptDestroyKey(key);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

VendorKey::VendorKey() : pair_(std::make_unique<Pair>()) {
  Check(BCryptOpenAlgorithmProvider(&pair_->algorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0),
        "no ECDSA P-256");
  Check(BCryptGenerateKeyPair(pair_->algorithm, &pair_->key, 256, 0), "no key pair");
  // CNG lets a generated key be used only once it is finalized.
  Check(BCryptFinalizeKeyPair(pair_->key, 0), "no key pair");
}

// Defaulted here and not in the header, because unique_ptr needs the complete Pair to delete it.
VendorKey::~VendorKey() = default;

std::string VendorKey::PublicKeyBase64() const {
  // Mirrors the exported blob: the header, then X and Y of 32 bytes each, so that xy can go
  // straight into P256KeyDer.
  struct {
    BCRYPT_ECCKEY_BLOB header;
    std::array<std::uint8_t, 64> xy;
  } blob{};
  ULONG size = 0;
  Check(BCryptExportKey(pair_->key, nullptr, BCRYPT_ECCPUBLIC_BLOB, reinterpret_cast<PUCHAR>(&blob),
                        sizeof blob, &size, 0),
        "no public key");
  return EncodeBase64(P256KeyDer(blob.xy));
}

std::string VendorKey::Sign(std::string_view message) const {
  const auto hash = ValueOf(ValueOf(CreateSystemCrypto())->StartSha256());
  hash->Add(message.data(), message.size());
  Sha256Digest digest = hash->Finish();
  P256Signature signature;
  ULONG size = 0;
  // CNG signs the digest, not the message, and writes r and s as two plain 32-byte numbers, the
  // layout of signature.rs.
  Check(BCryptSignHash(pair_->key, nullptr, digest.data(), digest.size(), signature.rs.data(),
                       signature.rs.size(), &size, 0),
        "no signature");
  return P256SignatureDer(signature);
}

#else

namespace {

namespace fs = std::filesystem;

// The command passes through the shell, so paths in it have to come from Quoted.
void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

struct VendorKey::Pair {
  fs::path folder;
  ~Pair() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::string Quoted(const char* name) const { return "'" + (folder / name).string() + "'"; }
};

VendorKey::VendorKey() : pair_(std::make_unique<Pair>()) {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter the keys within one:
  // vi-key-4242-0, then vi-key-4242-1.
  pair_->folder = fs::temp_directory_path() /
                  ("vi-key-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::create_directories(pair_->folder);
  Run("openssl ecparam -name prime256v1 -genkey -noout -out " + pair_->Quoted("key.pem"));
  Run("openssl pkey -in " + pair_->Quoted("key.pem") + " -pubout -outform DER -out " +
      pair_->Quoted("public.der"));
}

VendorKey::~VendorKey() = default;

std::string VendorKey::PublicKeyBase64() const {
  return EncodeBase64(ReadFile(pair_->folder / "public.der"));
}

std::string VendorKey::Sign(std::string_view message) const {
  {
    // The inner block closes the stream, so the message is wholly on disk before openssl reads it.
    std::ofstream out(pair_->folder / "message", std::ios::binary);
    out.write(message.data(), static_cast<std::streamsize>(message.size()));
  }
  Run("openssl dgst -sha256 -sign " + pair_->Quoted("key.pem") + " -out " +
      pair_->Quoted("message.sig") + " " + pair_->Quoted("message"));
  return ReadFile(pair_->folder / "message.sig");
}

#endif

}  // namespace vi
