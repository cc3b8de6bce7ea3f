#pragma once
// The record of the release installed in a folder: the vendor's list and its signature exactly
// as the installation verified them, kept beside the files (kReleaseRecord names them). It says
// which version is installed and which files belong to it.

#include "core/fs/file_system.h"
#include "core/trust/crypto.h"
#include "core/trust/release_list.h"

namespace vi {

// The record in `folder` (which ends with a backslash), verified again with the keys. Fails
// when there is none, or it cannot be read or verified.
Result<ReleaseList> ReadInstalledRelease(FileSystem& files, Crypto& crypto, const TrustedKeys& keys,
                                         const Path& folder);

}  // namespace vi
