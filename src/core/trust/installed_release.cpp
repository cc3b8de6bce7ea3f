#include "core/trust/installed_release.h"
#include "core/text/convert.h"

#include "core/install/install_files.h"

namespace vi {

Result<ReleaseList> ReadInstalledRelease(FileSystem& files, Crypto& crypto, const TrustedKeys& keys,
                                         const Path& folder) {
  std::string record[2];
  for (int i = 0; i < 2; ++i) {
    const Path path = folder + std::u16string(kReleaseRecord[i].name);
    // One byte over the limit lets the verification refuse a record that is too large.
    const std::size_t limit = (i == 0 ? kMaxChecksumList : kMaxSignatureFile) + 1;
    if (files.ReadAtMost(path, limit, record[i]) != ReadResult::Ok) {
      return InstallerError("Datei fehlt oder ist nicht lesbar"_w);
    }
  }
  return VerifyReleaseList(crypto, keys, record[0], record[1], Language::German);
}

}  // namespace vi
