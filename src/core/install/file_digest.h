#pragma once
// The SHA-256 of a file's bytes from where it stands to its end.

#include "core/fs/file_system.h"
#include "core/trust/crypto.h"

namespace vi {

Result<Sha256Digest> DigestOfFile(Crypto& crypto, File& file);

}  // namespace vi
