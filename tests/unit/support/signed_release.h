#pragma once
// A release as the vendor publishes it: its files, their list and the list's signature.

#include <map>
#include <string>
#include <string_view>

#include "core/install/settings.h"
#include "core/trust/base64.h"
#include "core/trust/der.h"
#include "platform/system_crypto.h"
#include "unit/support/results.h"
#include "unit/support/trust_forms.h"
#include "unit/support/vendor_key.h"

namespace vi {

// File name -> bytes.
using ReleaseFiles = std::map<std::string, std::string>;

// A sha256sum line of the bytes, in text mode.
inline std::string ChecksumLine(std::string_view name, std::string_view bytes) {
  const auto digest = ValueOf(ValueOf(CreateSystemCrypto())->StartSha256());
  digest->Add(bytes.data(), bytes.size());
  return HexOf(digest->Finish()) + "  " + std::string(name) + "\n";
}

struct SignedList {
  std::string list;       // SHA256SUMS
  std::string signature;  // SHA256SUMS.sig
};

// The header of a release of the product that the test settings name, valid for years.
inline std::string ReleaseHeaderLines(std::string_view version = "1.0.0",
                                      std::string_view product = "Veltrano",
                                      std::string_view expires = "2099-12-31") {
  return "# product: " + std::string(product) + "\n# version: " + std::string(version) +
         "\n# expires: " + std::string(expires) + "\n";
}

inline SignedList SignRelease(const VendorKey& key, const ReleaseFiles& files,
                              const std::string& header = ReleaseHeaderLines()) {
  SignedList signedList{header, {}};
  for (const auto& [name, bytes] : files) signedList.list += ChecksumLine(name, bytes);
  signedList.signature = key.Sign(signedList.list);
  return signedList;
}

// Settings that trust the keys for the product that ReleaseHeaderLines names by default.
inline void TrustVendor(InstallerSettings& settings, std::initializer_list<const VendorKey*> keys) {
  settings.product = "Veltrano";
  settings.vendorKeys.clear();
  for (const VendorKey* key : keys) {
    settings.vendorKeys.push_back(
        ValueOf(ParseP256PublicKey(*DecodeBase64(key->PublicKeyBase64()))));
  }
}

}  // namespace vi
