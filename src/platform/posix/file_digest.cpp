/*
 * Streams a file through OpenSSL's SHA-256 in 64 KiB pieces, so memory use does not grow with the
 * file, and returns the digest as hex.
 */
#include "platform/file_digest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

#include "platform/posix/native_path.h"

namespace vi {

std::optional<std::string> Sha256OfFile(const std::u16string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(NativePath(path).c_str(), "rb"),
                                             &std::fclose);
  if (!file) return std::nullopt;
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
  unsigned char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    EVP_DigestUpdate(context.get(), buffer, got);
  }
  // fread gives 0 both at the end of the file and on an error; without this check a file read
  // halfway would yield a digest.
  if (std::ferror(file.get())) return std::nullopt;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xA7 becomes "a7".
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 15]);
  }
  return hex;
}

}  // namespace vi
