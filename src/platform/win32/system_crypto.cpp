#include "platform/system_crypto.h"
#include "core/text/convert.h"

#include <windows.h>
// bcrypt.h needs windows.h first
#include <bcrypt.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <type_traits>

#include "core/error.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_library.h"

namespace vi {
namespace {

// CNG's functions, found before the program starts its threads.
struct CngFunctions {
  HMODULE library = LoadSystemLibrary(L"bcrypt.dll");
  VI_LIBRARY_FUNCTION(BCryptOpenAlgorithmProvider);
  VI_LIBRARY_FUNCTION(BCryptCloseAlgorithmProvider);
  VI_LIBRARY_FUNCTION(BCryptGetProperty);
  VI_LIBRARY_FUNCTION(BCryptCreateHash);
  VI_LIBRARY_FUNCTION(BCryptHashData);
  VI_LIBRARY_FUNCTION(BCryptFinishHash);
  VI_LIBRARY_FUNCTION(BCryptDestroyHash);
  VI_LIBRARY_FUNCTION(BCryptImportKeyPair);
  VI_LIBRARY_FUNCTION(BCryptDestroyKey);
  VI_LIBRARY_FUNCTION(BCryptVerifySignature);
  VI_LIBRARY_FUNCTION(BCryptGenRandom);
};
const CngFunctions cng;

struct AlgorithmCloser {
  void operator()(BCRYPT_ALG_HANDLE h) const { cng.BCryptCloseAlgorithmProvider(h, 0); }
};
struct HashDestroyer {
  void operator()(BCRYPT_HASH_HANDLE h) const { cng.BCryptDestroyHash(h); }
};
struct KeyDestroyer {
  void operator()(BCRYPT_KEY_HANDLE h) const { cng.BCryptDestroyKey(h); }
};
using Algorithm = std::unique_ptr<void, AlgorithmCloser>;
using Hash = std::unique_ptr<void, HashDestroyer>;
using Key = std::unique_ptr<void, KeyDestroyer>;

bool Succeeded(NTSTATUS status) { return status >= 0; }

InstallerError NoDigest() { return InstallerError("SHA-256 ist nicht verfügbar."_w); }

// Null when the system does not offer the algorithm.
Algorithm OpenAlgorithm(const wchar_t* name) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (cng.BCryptOpenAlgorithmProvider == nullptr ||
      !Succeeded(cng.BCryptOpenAlgorithmProvider(&algorithm, name, nullptr, 0)))
    return nullptr;
  return Algorithm(algorithm);
}

// The size of the memory a hash of the algorithm works in; 0 when the system does not say.
ULONG HashObjectLength(BCRYPT_ALG_HANDLE algorithm) {
  ULONG length = 0;
  ULONG written = 0;
  if (algorithm == nullptr ||
      !Succeeded(cng.BCryptGetProperty(algorithm, BCRYPT_OBJECT_LENGTH,
                                       reinterpret_cast<PUCHAR>(&length), sizeof length, &written,
                                       0)) ||
      written != sizeof length) {
    return 0;
  }
  return length;
}

// The hash works in memory of its own, as every Windows since Vista accepts.
class CngSha256 : public Sha256Stream {
 public:
  CngSha256(BCRYPT_ALG_HANDLE algorithm, ULONG objectLength)
      : object_(std::make_unique<UCHAR[]>(objectLength)) {
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (Succeeded(
            cng.BCryptCreateHash(algorithm, &hash, object_.get(), objectLength, nullptr, 0, 0)))
      hash_.reset(hash);
  }
  // False when the system could not start the digest.
  bool Started() const { return hash_ != nullptr; }
  void Add(const char* data, std::size_t size) override {
    while (size > 0) {
      const ULONG block = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
      cng.BCryptHashData(hash_.get(), reinterpret_cast<PUCHAR>(const_cast<char*>(data)), block, 0);
      data += block;
      size -= block;
    }
  }
  Sha256Digest Finish() override {
    Sha256Digest digest{};
    cng.BCryptFinishHash(hash_.get(), digest.data(), digest.size(), 0);
    return digest;
  }

 private:
  std::unique_ptr<UCHAR[]> object_;  // outlives the hash
  Hash hash_;
};

// Hashes on a thread of its own, behind the caller: Add copies the bytes into a ring of blocks,
// and the thread hashes each full block in turn while the next bytes arrive and are written. The
// caller waits only while every other block is still to be hashed, and may reuse its buffer at
// once. Streams shorter than a block never start the thread.
class OverlappedSha256 : public Sha256Stream {
 public:
  OverlappedSha256(BCRYPT_ALG_HANDLE algorithm, ULONG objectLength)
      : hash_(algorithm, objectLength) {}
  ~OverlappedSha256() override { StopWorker(); }
  OverlappedSha256(const OverlappedSha256&) = delete;
  OverlappedSha256& operator=(const OverlappedSha256&) = delete;
  bool Started() const { return hash_.Started(); }
  bool Concurrent() const override { return true; }

  void Add(const char* data, std::size_t size) override {
    while (size > 0) {
      const std::size_t taken = std::min(size, kBlockSize - filled_);
      std::memcpy(Block(filling_) + filled_, data, taken);
      filled_ += taken;
      data += taken;
      size -= taken;
      if (filled_ == kBlockSize) HandOver();
    }
  }

  Sha256Digest Finish() override {
    StopWorker();
    hash_.Add(Block(filling_), filled_);
    return hash_.Finish();
  }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  static constexpr int kBlocks = 8;

  char* Block(int index) const { return ring_.get() + index * kBlockSize; }

  // Gives the full block to the worker and takes the next one once the worker is done with it.
  void HandOver() {
    filled_ = 0;
    if (!worker_ && ready_ && free_)
      worker_.reset(CreateThread(nullptr, 0, &Work, this, 0, nullptr));
    if (!worker_) {  // no thread to be had: hashed here, in turn
      hash_.Add(Block(filling_), kBlockSize);
      return;
    }
    ++handedOver_;
    ReleaseSemaphore(ready_.get(), 1, nullptr);
    WaitForSingleObject(free_.get(), INFINITE);
    filling_ = (filling_ + 1) % kBlocks;
  }

  // Hashes the blocks in the order they were handed over; a wake-up without a block ends it.
  static DWORD WINAPI Work(void* self) {
    auto& stream = *static_cast<OverlappedSha256*>(self);
    for (int hashed = 0;; ++hashed) {
      WaitForSingleObject(stream.ready_.get(), INFINITE);
      if (hashed == stream.handedOver_) return 0;
      stream.hash_.Add(stream.Block(hashed % kBlocks), kBlockSize);
      ReleaseSemaphore(stream.free_.get(), 1, nullptr);
    }
  }

  // Once every block handed over is hashed.
  void StopWorker() {
    if (!worker_) return;
    ReleaseSemaphore(ready_.get(), 1, nullptr);
    WaitForSingleObject(worker_.get(), INFINITE);
    worker_.reset();
  }

  CngSha256 hash_;
  // Left uninitialised: only the blocks that are used take memory.
  const std::unique_ptr<char[]> ring_{new char[kBlocks * kBlockSize]};
  int filling_ = 0;
  std::size_t filled_ = 0;
  std::atomic<int> handedOver_ = 0;
  // Full blocks to hash; blocks free to fill, besides the one being filled.
  FileHandle ready_{CreateSemaphoreW(nullptr, 0, kBlocks, nullptr)};
  FileHandle free_{CreateSemaphoreW(nullptr, kBlocks - 1, kBlocks, nullptr)};
  FileHandle worker_;
};

class CngCrypto : public Crypto {
 public:
  CngCrypto()
      : sha256_(OpenAlgorithm(BCRYPT_SHA256_ALGORITHM)),
        ecdsa_(OpenAlgorithm(BCRYPT_ECDSA_P256_ALGORITHM)),
        random_(OpenAlgorithm(BCRYPT_RNG_ALGORITHM)),
        hashObjectLength_(HashObjectLength(sha256_.get())) {}

  // Every algorithm is there.
  bool Available() const { return sha256_ && ecdsa_ && random_ && hashObjectLength_ > 0; }

  Result<std::unique_ptr<Sha256Stream>> StartSha256() override {
    auto stream = std::make_unique<OverlappedSha256>(sha256_.get(), hashObjectLength_);
    if (!stream->Started()) return NoDigest();
    return stream;
  }

  Result<bool> VerifyP256(const P256PublicKey& key, const P256Signature& signature,
                          std::string_view message) override {
    struct {
      BCRYPT_ECCKEY_BLOB header;
      std::uint8_t xy[64];
    } blob{{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32}, {}};
    std::copy(key.xy.begin(), key.xy.end(), blob.xy);
    BCRYPT_KEY_HANDLE rawKey = nullptr;
    if (!Succeeded(cng.BCryptImportKeyPair(ecdsa_.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &rawKey,
                                           reinterpret_cast<PUCHAR>(&blob), sizeof blob, 0))) {
      return false;
    }
    const Key imported(rawKey);
    CngSha256 hash(sha256_.get(), hashObjectLength_);
    if (!hash.Started()) return NoDigest();
    hash.Add(message.data(), message.size());
    Sha256Digest digest = hash.Finish();
    P256Signature copy = signature;
    return Succeeded(cng.BCryptVerifySignature(rawKey, nullptr, digest.data(), digest.size(),
                                               copy.rs.data(), copy.rs.size(), 0));
  }

  Status RandomBytes(std::uint8_t* buffer, std::size_t size) override {
    if (!Succeeded(cng.BCryptGenRandom(random_.get(), buffer, static_cast<ULONG>(size), 0))) {
      return InstallerError("Es sind keine Zufallszahlen verfügbar."_w);
    }
    return {};
  }

 private:
  Algorithm sha256_;
  Algorithm ecdsa_;
  Algorithm random_;
  const ULONG hashObjectLength_;
};

}  // namespace

Result<std::unique_ptr<Crypto>> CreateSystemCrypto() {
  auto crypto = std::make_unique<CngCrypto>();
  if (!crypto->Available()) {
    return InstallerError("Die Kryptografie des Systems ist nicht verfügbar."_w);
  }
  return crypto;
}

}  // namespace vi
