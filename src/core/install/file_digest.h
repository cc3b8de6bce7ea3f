#pragma once
// Whether a file holds the bytes that a digest names.

#include "core/fs/file_system.h"
#include "core/trust/crypto.h"

namespace vi {

// True when the SHA-256 of the file's bytes, from where it stands to its end, is `digest`;
// false also when the file or the digest cannot be read.
bool HasDigest(Crypto& crypto, File& file, const Sha256Digest& digest);

}  // namespace vi
