#include "platform/file_digest.h"

#include <windows.h>
#include <bcrypt.h>

#include <memory>
#include <vector>

#include "platform/win32/handles.h"

namespace vi {
namespace {

struct AlgorithmCloser {
  void operator()(BCRYPT_ALG_HANDLE h) const { BCryptCloseAlgorithmProvider(h, 0); }
};
struct HashDestroyer {
  void operator()(BCRYPT_HASH_HANDLE h) const { BCryptDestroyHash(h); }
};

}  // namespace

std::optional<std::string> Sha256OfFile(const std::u16string& path) {
  FileHandle file(CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr));
  if (!file) return std::nullopt;
  BCRYPT_ALG_HANDLE rawAlgorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&rawAlgorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) {
    return std::nullopt;
  }
  std::unique_ptr<void, AlgorithmCloser> algorithm(rawAlgorithm);
  BCRYPT_HASH_HANDLE rawHash = nullptr;
  if (BCryptCreateHash(rawAlgorithm, &rawHash, nullptr, 0, nullptr, 0, 0) != 0) {
    return std::nullopt;
  }
  std::unique_ptr<void, HashDestroyer> hash(rawHash);
  std::vector<unsigned char> buffer(65536);
  DWORD got = 0;
  for (;;) {
    if (!ReadFile(file.get(), buffer.data(), buffer.size(), &got, nullptr)) return std::nullopt;
    if (got == 0) break;
    BCryptHashData(rawHash, buffer.data(), got, 0);
  }
  unsigned char digest[32];
  if (BCryptFinishHash(rawHash, digest, sizeof digest, 0) != 0) return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) {
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 15]);
  }
  return hex;
}

}  // namespace vi
