#pragma once
// A vendor key pair made for one test: the public key as the settings carry it, and signatures
// as `openssl dgst -sha256 -sign` writes them. Natively the `openssl` command makes and uses
// the key; the Windows build asks CNG.

#include <memory>
#include <string>
#include <string_view>

namespace vi {

class VendorKey {
 public:
  VendorKey();
  ~VendorKey();
  VendorKey(const VendorKey&) = delete;
  VendorKey& operator=(const VendorKey&) = delete;

  // Base64 of the DER SubjectPublicKeyInfo.
  std::string PublicKeyBase64() const;
  // The DER ECDSA signature of SHA-256(message).
  std::string Sign(std::string_view message) const;

 private:
  struct Pair;
  std::unique_ptr<Pair> pair_;
};

}  // namespace vi
