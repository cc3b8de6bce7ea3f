#include "core/install/file_digest.h"

#include <memory>
#include <vector>

namespace vi {

bool HasDigest(Crypto& crypto, File& file, const Sha256Digest& digest) {
  Result<std::unique_ptr<Sha256Stream>> stream = crypto.StartSha256();
  if (!stream) return false;
  std::vector<char> buffer(64 * 1024);
  while (true) {
    const Result<std::size_t> read = file.Read(buffer.data(), buffer.size());
    if (!read) return false;
    if (*read == 0) return (*stream)->Finish() == digest;
    (*stream)->Add(buffer.data(), *read);
  }
}

}  // namespace vi
