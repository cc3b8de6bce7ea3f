#include "core/install/staging.h"

#include "core/error.h"

namespace vi {

Path UnguessableName(Crypto& crypto, const Path& name, std::u16string_view suffix) {
  std::uint8_t random[16];
  crypto.RandomBytes(random, sizeof random);
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  Path result = name + u".";
  for (std::uint8_t byte : random) {
    result.push_back(kHex[byte >> 4]);
    result.push_back(kHex[byte & 15]);
  }
  return result + std::u16string(suffix);
}

StagingFile::StagingFile(FileSystem& files, Crypto& crypto, const Path& destination)
    : files_(files),
      crypto_(crypto),
      path_(UnguessableName(crypto, destination, u".staged")),
      file_(files.CreateNew(path_)),
      digest_(crypto.StartSha256()) {}

StagingFile::~StagingFile() {
  file_.reset();
  if (!path_.empty()) files_.Remove(path_);
}

void StagingFile::Write(const char* data, std::size_t size) {
  if (file_->Write(data, size) != size) {
    throw InstallerError(u"Auf dem Datenträger ist nicht genügend Speicherplatz.");
  }
  digest_->Add(data, size);
}

void StagingFile::Rewind() {
  file_.reset();
  files_.Remove(path_);
  file_ = files_.CreateNew(path_);
  digest_ = crypto_.StartSha256();
}

Sha256Digest StagingFile::Complete() {
  file_->Flush();
  file_.reset();
  return digest_->Finish();
}

}  // namespace vi
