#pragma once
// The operating system's cryptography: CNG on Windows, OpenSSL's libcrypto elsewhere.

#include <memory>

#include "core/trust/crypto.h"

namespace vi {

// Safe to use from any thread.
Result<std::unique_ptr<Crypto>> CreateSystemCrypto();

}  // namespace vi
