#pragma once
// A file received into the target folder under a short name of ours that nobody else can guess,
// its SHA-256 computed as the bytes arrive. Removed unless it was put in place.

#include <memory>
#include <optional>
#include <string_view>

#include "core/fs/file_system.h"
#include "core/ftp/byte_sink.h"
#include "core/trust/crypto.h"

namespace vi {

inline constexpr std::u16string_view kStagedSuffix = u".staged";
inline constexpr std::u16string_view kKeptSuffix = u".old";
// The longest name TemporaryName gives.
inline constexpr std::size_t kTemporaryNameLength = 3 + 16 + kStagedSuffix.size();
// While its digest is computed on a thread of its own, a staging file puts its bytes on the
// medium whenever this many more have come: the medium works meanwhile, and the last flush has
// little left to do.
inline constexpr std::size_t kFlushInterval = std::size_t{8} << 20;

// A new name in `folder` (which ends with a backslash) for a file of our own: "~vi", 16 random
// hex digits and `suffix`. Short, so that a long folder still holds it.
Result<Path> TemporaryName(Crypto& crypto, const Path& folder, std::u16string_view suffix);
// Whether a file name in the folder is one that TemporaryName gives.
bool IsTemporaryName(std::u16string_view name);

class StagingFile : public ByteSink {
 public:
  // Creates the file in `folder`.
  static Result<std::unique_ptr<StagingFile>> Create(FileSystem& files, Crypto& crypto,
                                                     const Path& folder);
  StagingFile(const StagingFile&) = delete;
  StagingFile& operator=(const StagingFile&) = delete;
  ~StagingFile() override;

  // Takes the next bytes of the file, in order; a transfer that resumes goes on writing here.
  // Fails when the medium refuses them, also at a flush after kFlushInterval bytes.
  Status Write(const char* data, std::size_t size) override;
  // Starts the file over, emptied in place (the server could not resume).
  Status Rewind() override;
  // Puts the bytes on the medium, closes the file and returns the digest of every byte taken.
  Result<Sha256Digest> Complete();

  const Path& path() const { return path_; }
  // After Complete, the file as it was written, taken before it was closed.
  const std::optional<FileStamp>& stamp() const { return stamp_; }
  // The file now lives elsewhere (it was moved into place): nothing to remove.
  void Release() { path_.clear(); }

 private:
  StagingFile(FileSystem& files, Crypto& crypto, Path path);
  // Creates the file and starts its digest.
  Status Start();
  Status StartDigest();

  FileSystem& files_;
  Crypto& crypto_;
  Path path_;
  std::unique_ptr<File> file_;
  std::unique_ptr<Sha256Stream> digest_;
  std::optional<FileStamp> stamp_;
  std::size_t unflushed_ = 0;  // bytes written since the last flush
};

}  // namespace vi
