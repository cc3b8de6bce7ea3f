#include "core/install/staging.h"

#include "core/error.h"

namespace vi {

Result<Path> UnguessableName(Crypto& crypto, const Path& name, std::u16string_view suffix) {
  std::uint8_t random[16];
  if (Status drawn = crypto.RandomBytes(random, sizeof random); !drawn) {
    return std::move(drawn).error();
  }
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  Path result = name + u".";
  for (std::uint8_t byte : random) {
    result.push_back(kHex[byte >> 4]);
    result.push_back(kHex[byte & 15]);
  }
  return result + std::u16string(suffix);
}

Result<std::unique_ptr<StagingFile>> StagingFile::Create(FileSystem& files, Crypto& crypto,
                                                         const Path& destination) {
  Result<Path> path = UnguessableName(crypto, destination, u".staged");
  if (!path) return path.error();
  std::unique_ptr<StagingFile> staging(new StagingFile(files, crypto, std::move(*path)));
  if (Status started = staging->Start(); !started) return std::move(started).error();
  return staging;
}

StagingFile::StagingFile(FileSystem& files, Crypto& crypto, Path path)
    : files_(files), crypto_(crypto), path_(std::move(path)) {}

StagingFile::~StagingFile() {
  file_.reset();
  if (!path_.empty()) files_.Remove(path_);
}

Status StagingFile::Start() {
  Result<std::unique_ptr<File>> file = files_.CreateNew(path_);
  if (!file) {
    Release();  // the name is another's: nothing here to remove
    return file.error();
  }
  file_ = std::move(*file);
  Result<std::unique_ptr<Sha256Stream>> digest = crypto_.StartSha256();
  if (!digest) return digest.error();
  digest_ = std::move(*digest);
  return {};
}

Status StagingFile::Write(const char* data, std::size_t size) {
  const Result<std::size_t> written = file_->Write(data, size);
  if (!written) return written.error();
  if (*written != size) {
    return InstallerError(u"Auf dem Datenträger ist nicht genügend Speicherplatz.");
  }
  digest_->Add(data, size);
  return {};
}

Status StagingFile::Rewind() {
  file_.reset();
  files_.Remove(path_);
  return Start();
}

Result<Sha256Digest> StagingFile::Complete() {
  const Status flushed = file_->Flush();
  if (flushed) stamp_ = file_->FixedStamp();
  file_.reset();
  if (!flushed) return flushed.error();
  return digest_->Finish();
}

}  // namespace vi
