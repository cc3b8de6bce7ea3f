#pragma once
// A release as the vendor publishes it: its files, their list and the list's signature.

#include <map>
#include <string>

#include "unit/support/trust_forms.h"
#include "unit/support/vendor_key.h"

namespace vi {

// File name -> bytes.
using ReleaseFiles = std::map<std::string, std::string>;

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
