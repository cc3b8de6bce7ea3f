#pragma once
// The cryptography the installer asks of the platform: SHA-256 as bytes arrive, the check of an
// ECDSA P-256 signature, and unpredictable bytes. Nothing here is computed by our own code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/error.h"

namespace vi {

using Sha256Digest = std::array<std::uint8_t, 32>;

// A P-256 public key as its two coordinates, X then Y, each 32 bytes big-endian.
struct P256PublicKey {
  std::array<std::uint8_t, 64> xy{};
  friend bool operator==(const P256PublicKey&, const P256PublicKey&) = default;
};

// An ECDSA signature as r then s, each 32 bytes big-endian.
struct P256Signature {
  std::array<std::uint8_t, 64> rs{};
};

class Sha256Stream {
 public:
  virtual ~Sha256Stream() = default;
  virtual void Add(const char* data, std::size_t size) = 0;
  // The digest of everything added; the stream is spent afterwards.
  virtual Sha256Digest Finish() = 0;
  // True when the digest is computed on a thread of its own while the caller goes on.
  virtual bool Concurrent() const { return false; }
};

class Crypto {
 public:
  virtual ~Crypto() = default;
  virtual Result<std::unique_ptr<Sha256Stream>> StartSha256() = 0;
  // True when `signature` is the key's ECDSA signature of SHA-256(message); fails when the
  // system cannot compute the digest.
  virtual Result<bool> VerifyP256(const P256PublicKey& key, const P256Signature& signature,
                                  std::string_view message) = 0;
  // Bytes from the system's cryptographic random source.
  virtual Status RandomBytes(std::uint8_t* buffer, std::size_t size) = 0;
};

// Lower-case hex of a digest.
std::string HexOf(const Sha256Digest& digest);

}  // namespace vi
