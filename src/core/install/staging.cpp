#include "core/install/staging.h"

#include "core/error.h"
#include "core/fs/write_whole.h"

namespace vi {

namespace {

constexpr std::u16string_view kTemporaryPrefix = u"~vi";
constexpr std::size_t kRandomBytes = 8;
constexpr char16_t kHex[] = u"0123456789abcdef";

}  // namespace

Result<Path> TemporaryName(Crypto& crypto, const Path& folder, std::u16string_view suffix) {
  std::uint8_t random[kRandomBytes];
  if (Status drawn = crypto.RandomBytes(random, sizeof random); !drawn) {
    return std::move(drawn).error();
  }
  Path result = folder + std::u16string(kTemporaryPrefix);
  for (std::uint8_t byte : random) {
    result.push_back(kHex[byte >> 4]);
    result.push_back(kHex[byte & 15]);
  }
  return result + std::u16string(suffix);
}

bool IsTemporaryName(std::u16string_view name) {
  if (!name.starts_with(kTemporaryPrefix)) return false;
  name.remove_prefix(kTemporaryPrefix.size());
  const std::u16string_view digits = name.substr(0, 2 * kRandomBytes);
  const std::u16string_view suffix = name.substr(digits.size());
  return digits.size() == 2 * kRandomBytes &&
         digits.find_first_not_of(kHex) == std::u16string_view::npos &&
         (suffix == kStagedSuffix || suffix == kKeptSuffix);
}

Result<std::unique_ptr<StagingFile>> StagingFile::Create(FileSystem& files, Crypto& crypto,
                                                         const Path& folder) {
  Result<Path> path = TemporaryName(crypto, folder, kStagedSuffix);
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
  return StartDigest();
}

Status StagingFile::StartDigest() {
  Result<std::unique_ptr<Sha256Stream>> digest = crypto_.StartSha256();
  if (!digest) return digest.error();
  digest_ = std::move(*digest);
  return {};
}

Status StagingFile::Write(const char* data, std::size_t size) {
  if (Status written = WriteWhole(*file_, {data, size}); !written) return written;
  digest_->Add(data, size);
  // While the digest runs beside us, the medium can work at the same time; otherwise one flush
  // at the end costs least.
  unflushed_ += size;
  if (unflushed_ < kFlushInterval || !digest_->Concurrent()) return {};
  unflushed_ = 0;
  return file_->Flush();
}

Status StagingFile::Rewind() {
  if (Status emptied = file_->Truncate(); !emptied) return emptied;
  return StartDigest();
}

Result<Sha256Digest> StagingFile::Complete() {
  const Status flushed = file_->Flush();
  if (flushed) stamp_ = file_->FixedStamp();
  file_.reset();
  if (!flushed) return flushed.error();
  const Sha256Digest digest = digest_->Finish();
  digest_.reset();  // its buffers are not needed while the file waits to be put in place
  return digest;
}

}  // namespace vi
