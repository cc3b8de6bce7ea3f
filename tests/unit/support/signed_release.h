#pragma once
// A release as the vendor publishes it: its files, their list and the list's signature.

#include <map>
#include <string>
#include <string_view>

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

inline SignedList SignRelease(const VendorKey& key, const ReleaseFiles& files) {
  SignedList signedList;
  for (const auto& [name, bytes] : files) signedList.list += ChecksumLine(name, bytes);
  signedList.signature = key.Sign(signedList.list);
  return signedList;
}

}  // namespace vi
