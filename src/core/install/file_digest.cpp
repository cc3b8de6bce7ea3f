#include "core/install/file_digest.h"

#include <memory>
#include <vector>

namespace vi {

Result<Sha256Digest> DigestOfFile(Crypto& crypto, File& file) {
  Result<std::unique_ptr<Sha256Stream>> digest = crypto.StartSha256();
  if (!digest) return digest.error();
  std::vector<char> buffer(64 * 1024);
  while (true) {
    const Result<std::size_t> read = file.Read(buffer.data(), buffer.size());
    if (!read) return read.error();
    if (*read == 0) return (*digest)->Finish();
    (*digest)->Add(buffer.data(), *read);
  }
}

}  // namespace vi
